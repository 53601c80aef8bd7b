/*
 * Compares cube tables and converts them to and from JSON. Encoding writes the float memory as
 * Base64. Decoding checks the object, its three keys, the Base64 and the byte count in turn and
 * returns the first failure it meets.
 */
#include "Rendering/CubeData.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"

#include <bit>
#include <cstring>

namespace tw {

// The stored form is the table's floats as little-endian bytes, copied straight
// from memory; a big-endian build would need a byte swap here.
static_assert(std::endian::native == std::endian::little);

namespace {

CubeDataError fromJsonError(const JsonError& error) {
    switch (error.code) {
    case JsonErrorCode::missingKey: return {CubeDataDecodeError::missingKey, error.message};
    case JsonErrorCode::notAnObject: return {CubeDataDecodeError::notAnObject, error.message};
    default: return {CubeDataDecodeError::typeMismatch, error.message};
    }
}

} // namespace

bool operator==(const CubeData& a, const CubeData& b) {
    if (a.name != b.name || a.dimension != b.dimension) return false;
    // Copies of a look share one table, so equal pointers settle the matter without reading the
    // floats. Two null tables are equal too, but a null table and an empty one are not.
    if (a.data == b.data) return true;
    if (!a.data || !b.data || a.data->size() != b.data->size()) return false;
    // Comparing bytes makes 0.0 and -0.0 differ, although they are equal as floats.
    return std::memcmp(a.data->data(), b.data->data(), a.data->size() * sizeof(float)) == 0;
}

nlohmann::ordered_json encodeCubeData(const CubeData& cube) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["name"] = cube.name;
    Bytes bytes(cube.byteCount());
    // A null table counts as zero bytes, so this test also keeps the null pointer from being
    // dereferenced.
    if (!bytes.empty()) std::memcpy(bytes.data(), cube.data->data(), bytes.size());
    object["data"] = base64::encode(bytes);
    object["dimension"] = cube.dimension;
    return object;
}

std::expected<CubeData, CubeDataError> decodeCubeData(const Json& object) {
    if (!object.is_object()) return std::unexpected(CubeDataError{CubeDataDecodeError::notAnObject, "not an object"});
    auto name = json::readString(object, "name");
    if (!name) return std::unexpected(fromJsonError(name.error()));
    auto text = json::readString(object, "data");
    if (!text) return std::unexpected(fromJsonError(text.error()));
    auto dimension = json::readInt64(object, "dimension");
    if (!dimension) return std::unexpected(fromJsonError(dimension.error()));
    const std::optional<Bytes> bytes = base64::decode(*text);
    if (!bytes) return std::unexpected(CubeDataError{CubeDataDecodeError::invalidBase64, "\"data\": not Base64"});
    // The copy below needs whole floats: 10 bytes would get room for 2 floats, or 8 bytes, and
    // overrun it by 2.
    if (bytes->size() % sizeof(float) != 0) {
        return std::unexpected(CubeDataError{CubeDataDecodeError::invalidBase64,
                                             "\"data\": " + std::to_string(bytes->size()) +
                                                 " bytes is not a whole number of floats"});
    }
    std::vector<float> floats(bytes->size() / sizeof(float));
    if (!floats.empty()) std::memcpy(floats.data(), bytes->data(), bytes->size());
    return CubeData{std::move(*name), std::make_shared<const std::vector<float>>(std::move(floats)), *dimension};
}

} // namespace tw
