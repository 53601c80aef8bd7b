/*
 * Sorts exceptions thrown during store work into the store's own error codes. errorFromException
 * picks the most exact SQLite code the exception carries, codeForSqliteResult reduces it to a
 * category, and exceptions of other kinds take the caller's fallback.
 */
#include "Platform/ModelStore/detail/SqliteError.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

namespace tw::detail {

ModelStoreErrorCode codeForSqliteResult(int resultCode, ModelStoreErrorCode fallback) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, or 5 + 2
    // * 256, and the mask leaves 5, SQLITE_BUSY.
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ModelStoreErrorCode::busy;
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH: return ModelStoreErrorCode::constraintViolation;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return ModelStoreErrorCode::corrupt;
    case SQLITE_CANTOPEN: return ModelStoreErrorCode::openFailed;
    case SQLITE_FULL: return ModelStoreErrorCode::full;
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL: return ModelStoreErrorCode::ioError;
    default: return fallback;
    }
}

ModelStoreError errorFromException(const std::exception& exception, std::string_view operation,
                                   std::string_view store, ModelStoreErrorCode fallback) {
    if (const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&exception)) {
        // An extended code of 0 or less tells nothing, so the plain code stands in.
        const int result = sqlite->getExtendedErrorCode() > 0 ? sqlite->getExtendedErrorCode() : sqlite->getErrorCode();
        return ModelStoreError::make(codeForSqliteResult(result, fallback), operation, store, sqlite->what());
    }
    return ModelStoreError::make(fallback, operation, store, exception.what());
}

} // namespace tw::detail
