/*
 * Converts single channel values between linear light and the sRGB and BT.709 encodings along two
 * paths. The exact path runs from toSpace and fromSpace through the encode and decode functions,
 * which mirror a positive-only curve through odd(). The fast path, reached through
 * FastTransfer::forSpace, reads line-segment tables built here from the power branches. Both paths
 * take their split points from the same constants, so they change branch at the same levels.
 */
#include "Platform/Image/ColorSpaceMath.h"

#include <algorithm>
#include <cmath>

namespace tw::color {

namespace {

constexpr float kSrgbLinearSplit = 0.0031308f;
constexpr float kSrgbEncodedSplit = 0.04045f;
constexpr float kBt709LinearSplit = 0.018f;
constexpr float kBt709EncodedSplit = 0.081f;
constexpr float kFastTableEnd = 2.0f;
constexpr int kFastTableSegments = 2048;

// The power branches bend hardest just above their splits, so a finer table
// covers the first stretch after the split.
float nearEnd(float split) { return std::max(2.0f * split, 0.0625f); }

// Testing the sign bit rather than x < 0 keeps negative zero negative, and the positive curves
// never see a value below zero.
float odd(float x, float (*positive)(float)) { return std::signbit(x) ? -positive(-x) : positive(x); }

float srgbEncodePositive(float l) {
    return l <= kSrgbLinearSplit ? 12.92f * l : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
}
float srgbDecodePositive(float v) {
    return v <= kSrgbEncodedSplit ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
float bt709EncodePositive(float l) {
    return l < kBt709LinearSplit ? 4.5f * l : 1.099f * std::pow(l, 0.45f) - 0.099f;
}
float bt709DecodePositive(float v) {
    return v < kBt709EncodedSplit ? v / 4.5f : std::pow((v + 0.099f) / 1.099f, 1.0f / 0.45f);
}

// Tables are filled in double precision from the power branches only.
float srgbEncodePower(float l) { return static_cast<float>(1.055 * std::pow(double(l), 1.0 / 2.4) - 0.055); }
// Beyond the table's end SegmentTable calls these directly, so they also serve inputs of 2 and
// above.
float srgbDecodePower(float v) { return static_cast<float>(std::pow((double(v) + 0.055) / 1.055, 2.4)); }
float bt709EncodePower(float l) { return static_cast<float>(1.099 * std::pow(double(l), 0.45) - 0.099); }
float bt709DecodePower(float v) { return static_cast<float>(std::pow((double(v) + 0.099) / 1.099, 1.0 / 0.45)); }

} // namespace

float srgbEncode(float linear) { return odd(linear, srgbEncodePositive); }
float srgbDecode(float encoded) { return odd(encoded, srgbDecodePositive); }
float bt709Encode(float linear) { return odd(linear, bt709EncodePositive); }
float bt709Decode(float encoded) { return odd(encoded, bt709DecodePositive); }

// Needs high > low and at least one segment, since both divide here.
SegmentTable::SegmentTable(Function exact, float low, float high, int segments)
    : exact_(exact), low_(low), high_(high), inverseStep_(static_cast<float>(segments) / (high - low)),
      last_(segments - 1), segments_(static_cast<std::size_t>(segments) * 2) {
    const double step = (double(high) - double(low)) / segments;
    for (int i = 0; i < segments; ++i) {
        // Computed from i rather than by adding step repeatedly, so rounding does not build up
        // over the table.
        const double x0 = low + step * i;
        const double y0 = exact(static_cast<float>(x0));
        const double y1 = exact(static_cast<float>(x0 + step));
        segments_[static_cast<std::size_t>(2 * i)] = static_cast<float>(y0);
        // The slope is the rise over one whole segment, not per unit of x, because the lookup
        // multiplies it by the fraction of a segment: t = 3.25 gives base 3 plus 0.25 of rise 3.
        segments_[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(y1 - y0);
    }
}

// Members initialise in declaration order, so each near end must stay declared before the two
// tables that use it. For sRGB encoding the near table spans 0.0031308 to 0.0625 and the other
// 0.0625 to 2, which makes the near steps about 33 times finer.
FastTransfer::FastTransfer(float encodeSplit, float encodeSlope, Power encodePower, float decodeSplit,
                           float decodeSlope, Power decodePower)
    : encodeSplit_(encodeSplit), encodeSlope_(encodeSlope), encodeNearEnd_(nearEnd(encodeSplit)),
      encodeNear_(encodePower, encodeSplit, encodeNearEnd_, kFastTableSegments),
      encodeCurve_(encodePower, encodeNearEnd_, kFastTableEnd, kFastTableSegments), decodeSplit_(decodeSplit),
      decodeSlope_(decodeSlope), decodeNearEnd_(nearEnd(decodeSplit)),
      decodeNear_(decodePower, decodeSplit, decodeNearEnd_, kFastTableSegments),
      decodeCurve_(decodePower, decodeNearEnd_, kFastTableEnd, kFastTableSegments) {}

// The first call builds the tables for both spaces, whichever is asked for; later calls only pick
// a reference, which stays valid until the program exits.
const FastTransfer& FastTransfer::forSpace(ColorSpace space) {
    static const FastTransfer srgb(kSrgbLinearSplit, 12.92f, srgbEncodePower, kSrgbEncodedSplit, 1.0f / 12.92f,
                                   srgbDecodePower);
    static const FastTransfer bt709(kBt709LinearSplit, 4.5f, bt709EncodePower, kBt709EncodedSplit, 1.0f / 4.5f,
                                    bt709DecodePower);
    // Linear has no curve of its own here and would get BT.709, so callers must handle it
    // beforehand.
    return space == ColorSpace::sRGB ? srgb : bt709;
}

float toSpace(float linear, ColorSpace space) {
    switch (space) {
    case ColorSpace::extendedLinearSRGB: return linear;
    case ColorSpace::sRGB: return srgbEncode(linear);
    case ColorSpace::itur709: return bt709Encode(linear);
    }
    // Reached only by a value outside the enumerators, which passes through unchanged.
    return linear;
}

float fromSpace(float encoded, ColorSpace space) {
    switch (space) {
    case ColorSpace::extendedLinearSRGB: return encoded;
    case ColorSpace::sRGB: return srgbDecode(encoded);
    case ColorSpace::itur709: return bt709Decode(encoded);
    }
    return encoded;
}

} // namespace tw::color
