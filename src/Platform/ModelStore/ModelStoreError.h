#pragma once

#include <string>
#include <string_view>

namespace tw {

enum class ModelStoreErrorCode {
    openFailed,          // the store file cannot be opened or created
    schemaMismatch,      // the store's tables or version do not match the schema
    migrationFailed,     // a migration step failed; the store stays at the version before it
    constraintViolation, // a record breaks the schema (missing required value, wrong type, unique clash)
    ioError,             // reading or writing failed, or the store does not allow saving
    busy,                // another connection held the store past the busy timeout
    corrupt,             // the file is not a database, or its contents are damaged
    notFound,            // an entity the schema does not describe
    invalidPredicate,    // a fetch names an unknown attribute or compares with a value of another type
    full,                // the disk (or the store's size limit) left no room for the write
};

struct ModelStoreError {
    ModelStoreErrorCode code = ModelStoreErrorCode::ioError;
    std::string store;   // the store file's path, or ":memory:<name>"
    std::string reason;  // SQLite's message or ours, without the store
    std::string message; // "Could not <operation> model store \"<store>\": <reason>"

    static ModelStoreError make(ModelStoreErrorCode code, std::string_view operation, std::string_view store,
                                std::string_view reason);
};

std::string_view toString(ModelStoreErrorCode code);

} // namespace tw
