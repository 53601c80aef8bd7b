/*
 * Builds store errors with a ready-made message and gives each error code its name as text.
 */
#include "Platform/ModelStore/ModelStoreError.h"

namespace tw {

// The operation must read well between "Could not" and "model store": "fetch from", store "a.db"
// and reason "no space" give: Could not fetch from model store "a.db": no space. The views are
// copied into owned strings, so the error may outlive them.
ModelStoreError ModelStoreError::make(ModelStoreErrorCode code, std::string_view operation, std::string_view store,
                                      std::string_view reason) {
    std::string message = "Could not ";
    message.append(operation).append(" model store \"").append(store).append("\": ").append(reason);
    return ModelStoreError{code, std::string(store), std::string(reason), std::move(message)};
}

std::string_view toString(ModelStoreErrorCode code) {
    switch (code) {
    case ModelStoreErrorCode::openFailed: return "openFailed";
    case ModelStoreErrorCode::schemaMismatch: return "schemaMismatch";
    case ModelStoreErrorCode::migrationFailed: return "migrationFailed";
    case ModelStoreErrorCode::constraintViolation: return "constraintViolation";
    case ModelStoreErrorCode::ioError: return "ioError";
    case ModelStoreErrorCode::busy: return "busy";
    case ModelStoreErrorCode::corrupt: return "corrupt";
    case ModelStoreErrorCode::notFound: return "notFound";
    case ModelStoreErrorCode::invalidPredicate: return "invalidPredicate";
    case ModelStoreErrorCode::full: return "full";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

} // namespace tw
