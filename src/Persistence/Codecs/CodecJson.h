#pragma once

#include "Persistence/Codecs/JsonDecoder.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Image/ImageTypes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

// Pieces every document codec shares: error paths in the strict readers' form
// ("\"masks\": [0]: \"feather\": ..."), 32-bit floats written as their shortest
// text, number pairs, and the envelope's version.
namespace tw::codecjson {

using json::Result;

JsonError withKey(JsonError error, std::string_view key);
JsonError atIndex(JsonError error, std::size_t index);

template <typename T>
Result<T> underKey(Result<T> result, std::string_view key) {
    if (result) return result;
    return std::unexpected(withKey(std::move(result.error()), key));
}

// The shortest decimal that reads back as the same float, so 0.2f is written
// 0.2 and not 0.20000000298023224. Non-finite values pass through for the
// encoder to refuse.
Json number(float value);
// [x, y]
Json pair(const Float2& value);
// Exactly two numbers, each within 32-bit float range.
Result<Float2> asFloat2(const Json& value);
Result<Float2> readFloat2(const Json& object, std::string_view key);

// An envelope's "version": required, an integer of any value, never compared.
Result<std::int64_t> readVersion(const Json& envelope);

// Each element of an array read in turn; the first failure fails all and names its index.
template <typename Read>
auto forEachElement(const Json& value, Read read) -> Result<void> {
    auto array = json::asArray(value);
    if (!array) return std::unexpected(array.error());
    for (std::size_t i = 0; i < (*array)->size(); ++i) {
        auto done = read((**array)[i]);
        if (!done) return std::unexpected(atIndex(std::move(done.error()), i));
    }
    return {};
}

// Absent bytes give the setting's default; present bytes must hold a document.
template <typename T, typename Read>
Result<T> decodeOr(const JsonDecoder& decoder, const std::optional<Bytes>& bytes, T fallback, Read readDocument) {
    if (!bytes) return fallback;
    auto document = decoder.decode(*bytes);
    if (!document) return std::unexpected(document.error());
    return readDocument(*document);
}

} // namespace tw::codecjson
