#pragma once

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Foundation/UUID.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::json {

// Strict typed readers. A value converts only when it is of the field's JSON
// type and fits it exactly:
// - integers accept integral numbers in range (1.0 reads as 1; 1.5 and values
//   outside the type's range are rejected);
// - a 32-bit float accepts any number whose magnitude is within float range
//   (precision is rounded, magnitude is never clipped to infinity);
// - a double accepts any number, integers included;
// - bool only from true/false, string only from strings.
// The key variants read a key of an object; the Optional variants give no
// value when the key is absent or null and fail only when it holds something
// of the wrong kind.

template <typename T>
using Result = std::expected<T, JsonError>;

// Parses a whole document; the error message names the line and column.
Result<Json> parse(std::string_view text);

Result<std::int32_t> asInt32(const Json& value);
Result<std::int64_t> asInt64(const Json& value);
Result<float> asFloat(const Json& value);
Result<double> asDouble(const Json& value);
Result<bool> asBool(const Json& value);
Result<std::string> asString(const Json& value);
// The canonical 8-4-4-4-12 text, any letter case.
Result<UUID> asUUID(const Json& value);
// A number of milliseconds since 1970-01-01 UTC.
Result<Date> asDateMillisecondsSince1970(const Json& value);
// A number of seconds since 2001-01-01 UTC, for documents that count from there.
Result<Date> asDateSecondsSince2001(const Json& value);

// The object itself, or notAnObject.
Result<const Json*> asObject(const Json& value);
Result<const Json*> asArray(const Json& value);

// The value under key of an object; missingKey when it is absent or null.
Result<const Json*> member(const Json& object, std::string_view key);
// The value under key, or nullptr when it is absent or null.
Result<const Json*> optionalMember(const Json& object, std::string_view key);

Result<std::int32_t> readInt32(const Json& object, std::string_view key);
Result<std::int64_t> readInt64(const Json& object, std::string_view key);
Result<float> readFloat(const Json& object, std::string_view key);
Result<double> readDouble(const Json& object, std::string_view key);
Result<bool> readBool(const Json& object, std::string_view key);
Result<std::string> readString(const Json& object, std::string_view key);
Result<UUID> readUUID(const Json& object, std::string_view key);
Result<Date> readDateMillisecondsSince1970(const Json& object, std::string_view key);
Result<Date> readDateSecondsSince2001(const Json& object, std::string_view key);

Result<std::optional<std::int32_t>> readOptionalInt32(const Json& object, std::string_view key);
Result<std::optional<std::int64_t>> readOptionalInt64(const Json& object, std::string_view key);
Result<std::optional<float>> readOptionalFloat(const Json& object, std::string_view key);
Result<std::optional<double>> readOptionalDouble(const Json& object, std::string_view key);
Result<std::optional<bool>> readOptionalBool(const Json& object, std::string_view key);
Result<std::optional<std::string>> readOptionalString(const Json& object, std::string_view key);
Result<std::optional<UUID>> readOptionalUUID(const Json& object, std::string_view key);
Result<std::optional<Date>> readOptionalDateMillisecondsSince1970(const Json& object, std::string_view key);
Result<std::optional<Date>> readOptionalDateSecondsSince2001(const Json& object, std::string_view key);

// An array's length and one of its elements, out of line so that the
// template below needs only the type's name.
std::size_t arraySize(const Json& array);
const Json& arrayElement(const Json& array, std::size_t index);

// Every element of an array read with one reader; the first bad element fails
// the whole read and the message gives its index.
template <typename T, typename Reader>
Result<std::vector<T>> asArrayOf(const Json& value, Reader read) {
    auto array = asArray(value);
    if (!array) return std::unexpected(array.error());
    std::vector<T> out;
    const std::size_t size = arraySize(**array);
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        auto element = read(arrayElement(**array, i));
        if (!element) {
            return std::unexpected(JsonError::make(element.error().code,
                                                   "[" + std::to_string(i) + "]: " + element.error().message));
        }
        out.push_back(std::move(*element));
    }
    return out;
}

} // namespace tw::json
