#pragma once

#include "Platform/ModelStore/ModelStoreError.h"

#include <exception>
#include <expected>
#include <string_view>

namespace tw::detail {

// Maps SQLite's result code to our enum; codes with no specific meaning take
// the fallback the operation chose.
ModelStoreErrorCode codeForSqliteResult(int resultCode, ModelStoreErrorCode fallback);

// Turns whatever a body threw into our error; SQLite's own message is kept.
ModelStoreError errorFromException(const std::exception& exception, std::string_view operation,
                                   std::string_view store, ModelStoreErrorCode fallback);

// Runs body, which gives a std::expected, so that no exception of SQLite,
// SQLiteCpp or the standard library leaves the layer.
template <class Body>
auto guarded(std::string_view operation, std::string_view store, ModelStoreErrorCode fallback, Body&& body)
    -> decltype(body()) {
    try {
        return body();
    } catch (const std::exception& exception) {
        return std::unexpected(errorFromException(exception, operation, store, fallback));
    }
}

} // namespace tw::detail
