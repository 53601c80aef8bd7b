/*
 * Builds the error paths, float texts and number pairs that the document codecs have in common.
 * Readers return a result and never a partly read value; on the way out each level puts its own
 * key or index in front of the message, so the finished path reads from the outside in.
 */
#include "Persistence/Codecs/CodecJson.h"

#include "Platform/Foundation/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tw::codecjson {

// The innermost step has to be added first: "bad" becomes "[0]: bad" through atIndex, then
// "\"points\": [0]: bad" here.
JsonError withKey(JsonError error, std::string_view key) {
    error.message = "\"" + std::string(key) + "\": " + error.message;
    return error;
}

JsonError atIndex(JsonError error, std::size_t index) {
    error.message = "[" + std::to_string(index) + "]: " + error.message;
    return error;
}

Json number(float value) {
    const double exact = static_cast<double>(value);
    if (!std::isfinite(value)) return exact;
    char text[32];
    // to_chars without a precision writes the fewest digits that give the same float back, which
    // fits easily in 32 characters.
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    const auto read = std::from_chars(text, written.ptr, shortest);
    // The shortest text of the largest floats lies just beyond float range as
    // a double (3.4028235e+38), which the strict reader refuses; and a double
    // could in principle round onto a neighbouring float. The exact widening
    // always reads back.
    if (written.ec != std::errc{} || read.ec != std::errc{} ||
        std::fabs(shortest) > static_cast<double>(std::numeric_limits<float>::max()) ||
        static_cast<float>(shortest) != value)
        return exact;
    return shortest;
}

Json pair(const Float2& value) { return Json::array({number(value[0]), number(value[1])}); }

Result<Float2> asFloat2(const Json& value) {
    auto array = json::asArray(value);
    if (!array) return std::unexpected(array.error());
    // The length is checked before the lanes are indexed, so a third number is refused and not
    // ignored.
    if ((*array)->size() != 2)
        return std::unexpected(JsonError::make(JsonErrorCode::invalidValue,
                                               "expected two numbers, found " + std::to_string((*array)->size())));
    Float2 out{};
    for (std::size_t i = 0; i < 2; ++i) {
        auto lane = json::asFloat(value[i]);
        if (!lane) return std::unexpected(atIndex(std::move(lane.error()), i));
        out[i] = *lane;
    }
    return out;
}

Result<Float2> readFloat2(const Json& object, std::string_view key) {
    auto slot = json::member(object, key);
    if (!slot) return std::unexpected(slot.error());
    return underKey(asFloat2(**slot), key);
}

Result<std::int64_t> readVersion(const Json& envelope) { return json::readInt64(envelope, "version"); }

} // namespace tw::codecjson
