#pragma once

#include "Platform/Image/ImageTypes.h"

#include <cmath>
#include <vector>

namespace tw::color {

// Transfer functions between linear light L and encoded values V. Every curve is
// extended to negative values as an odd function, f(-x) = -f(x), so the extended
// (wide-gamut, out-of-range) values of the working space survive a round trip.
// The exact functions use the standards' own constants; their inverses are exact
// inverses (the thresholds of the inverse are the images of the forward ones).

// sRGB, IEC 61966-2-1:1999:
//   V = 12.92 L                     for L <= 0.0031308
//   V = 1.055 L^(1/2.4) - 0.055     otherwise
float srgbEncode(float linear);
//   L = V / 12.92                   for V <= 0.04045
//   L = ((V + 0.055) / 1.055)^2.4   otherwise
float srgbDecode(float encoded);

// ITU-R BT.709-6 opto-electronic transfer function (item 1.2):
//   V = 4.5 L                       for L < 0.018
//   V = 1.099 L^0.45 - 0.099        otherwise
// With the nominal constants the curve jumps by about 3e-4 at L = 0.018; the
// inverse splits at 4.5 * 0.018 = 0.081, so decode(encode(L)) == L everywhere.
float bt709Encode(float linear);
//   L = V / 4.5                     for V < 0.081
//   L = ((V + 0.099) / 1.099)^(1/0.45) otherwise
float bt709Decode(float encoded);

// A fast stand-in for one branch of a transfer curve on [low, high): a table of
// line segments (base, slope) over equal steps. Outside the table the exact
// function answers. Each segment stays on one side of the curve's own split
// point, so the jump of BT.709 never falls inside a segment.
class SegmentTable {
public:
    using Function = float (*)(float);
    SegmentTable(Function exact, float low, float high, int segments);

    // For x >= low (callers handle the part below); NaN reaches the exact function.
    float operator()(float x) const {
        if (!(x < high_)) return exact_(x);
        const float t = (x - low_) * inverseStep_;
        int i = static_cast<int>(t);
        i = i < last_ ? i : last_;
        const float* segment = segments_.data() + 2 * i;
        return segment[0] + segment[1] * (t - static_cast<float>(i));
    }

    // For vectorised evaluation: segment i is (base, slope) at segments()[2i].
    float low() const { return low_; }
    float high() const { return high_; }
    float inverseStep() const { return inverseStep_; }
    int lastSegment() const { return last_; }
    const float* segments() const { return segments_.data(); }

private:
    Function exact_;
    float low_;
    float high_;
    float inverseStep_;
    int last_;
    std::vector<float> segments_;
};

// Fast curves used by per-pixel kernels: error below 1e-5 on -2...2, exact beyond.
// Fetch the curve once per span, not per pixel.
class FastTransfer {
public:

    // `space` is sRGB or itur709.
    static const FastTransfer& forSpace(ColorSpace space);

    float encode(float linear) const {
        const float a = std::fabs(linear);
        const float v = a < encodeSplit_ ? a * encodeSlope_ : (a < encodeNearEnd_ ? encodeNear_(a) : encodeCurve_(a));
        return std::copysign(v, linear);
    }
    float decode(float encoded) const {
        const float a = std::fabs(encoded);
        const float l = a < decodeSplit_ ? a * decodeSlope_ : (a < decodeNearEnd_ ? decodeNear_(a) : decodeCurve_(a));
        return std::copysign(l, encoded);
    }

    // Below the split the curve is the line slope * |x| (for vectorised versions).
    struct Branches {
        float split;
        float slope;
    };
    Branches encodeBranches() const { return {encodeSplit_, encodeSlope_}; }
    Branches decodeBranches() const { return {decodeSplit_, decodeSlope_}; }

private:
    using Power = float (*)(float);
    FastTransfer(float encodeSplit, float encodeSlope, Power encodePower, float decodeSplit, float decodeSlope,
                 Power decodePower);
    float encodeSplit_;
    float encodeSlope_;
    float encodeNearEnd_;
    SegmentTable encodeNear_;
    SegmentTable encodeCurve_;
    float decodeSplit_;
    float decodeSlope_;
    float decodeNearEnd_;
    SegmentTable decodeNear_;
    SegmentTable decodeCurve_;
};

// Exact conversions between the working space (extended linear sRGB) and a named
// space, per channel (all three spaces share the Rec.709 primaries, so only the
// transfer changes).
float toSpace(float linear, ColorSpace space);
float fromSpace(float encoded, ColorSpace space);

} // namespace tw::color
