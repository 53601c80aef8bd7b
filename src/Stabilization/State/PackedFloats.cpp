/*
 * Converts float and double arrays to Base64 text and back. One pair of templates serves both
 * types by going through an unsigned integer of the same size, so the exact bits are stored and no
 * decimal rounding occurs.
 */
#include "Stabilization/State/PackedFloats.h"

#include "Platform/Foundation/Base64.h"

#include <bit>
#include <cstdint>

namespace tw::packed {

namespace {

template <typename Float, typename Word>
std::string encodeValues(std::span<const Float> values) {
    Bytes bytes;
    bytes.reserve(values.size() * sizeof(Word));
    for (Float value : values) {
        const auto word = std::bit_cast<Word>(value);
        // Shifting, unlike copying memory, fixes the byte order on every machine: 1.0f is
        // 0x3F800000 and is written as 00 00 80 3F.
        for (std::size_t i = 0; i < sizeof(Word); ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    }
    return base64::encode(bytes);
}

template <typename Float, typename Word>
json::Result<std::vector<Float>> decodeValues(const Json& value) {
    auto text = json::asString(value);
    if (!text) return std::unexpected(text.error());
    const auto bytes = base64::decode(*text);
    if (!bytes) return std::unexpected(JsonError::make(JsonErrorCode::invalidValue, "expected Base64 text"));
    // The integer division drops a partial value at the end: 10 bytes give two floats.
    std::vector<Float> out(bytes->size() / sizeof(Word));
    for (std::size_t v = 0; v < out.size(); ++v) {
        Word word = 0;
        // The byte is widened to Word before the shift; otherwise it would be promoted to int, too
        // narrow for the 56-bit shift of a double's last byte.
        for (std::size_t i = 0; i < sizeof(Word); ++i) word |= static_cast<Word>((*bytes)[v * sizeof(Word) + i]) << (8 * i);
        out[v] = std::bit_cast<Float>(word);
    }
    return out;
}

} // namespace

std::string encode(std::span<const double> values) { return encodeValues<double, std::uint64_t>(values); }
std::string encode(std::span<const float> values) { return encodeValues<float, std::uint32_t>(values); }

json::Result<std::vector<double>> asDoubles(const Json& value) { return decodeValues<double, std::uint64_t>(value); }
json::Result<std::vector<float>> asFloats(const Json& value) { return decodeValues<float, std::uint32_t>(value); }

} // namespace tw::packed
