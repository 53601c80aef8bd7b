#pragma once

#include "Platform/Image/PowerCurveApprox.h"
#include "Platform/Image/YCbCrFrame.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tw::ycbcr {

// The BT.709 and sRGB curves as the Y'CbCr coders evaluate them per sample:
// the line slope * |x| below `split`, the power branch (PowerCurveApprox: an
// octave factor and a polynomial; within 5e-7 of the curve, relative) above
// it, odd by the sign. No table is read per sample, so a band's samples never
// wait on cache misses. Plain multiplies and adds in a fixed order, which the
// AVX2 rows (YCbCrAvx2.h) repeat lane for lane: both paths give the same floats.
struct PowerTransfer {
    float split;
    float slope;
    color::PowerCurveApprox power;

    // The magnitude below which every value the power branch takes (at or
    // above the split) falls in the octave table's lower eight entries, so the
    // vector rows may skip their check for values known to be smaller; 0 when
    // the split itself falls below the table.
    float lowOctavesLimit() const;

    // `answered` is cleared for values past the octave table (NaN and the
    // infinities among them): the caller takes the exact curve for those.
    float operator()(float x, bool& answered) const {
        const float a = std::fabs(x);
        if (a < split) return std::copysign(a * slope, x);
        const float y = a * power.preScale + power.preOffset;
        const auto bits = std::bit_cast<std::uint32_t>(y);
        const int octave = static_cast<int>(bits >> 23) - (127 + power.minExponent);
        if (octave < 0 || octave >= 16) {
            answered = false;
            return 0.0f;
        }
        const float m = std::bit_cast<float>((bits & 0x007FFFFFu) | 0x3F800000u);
        const float t = m * 2.0f - 3.0f;
        const float t2 = t * t;
        const auto& c = power.polynomial;
        float even = c[1], odd = c[0];
#pragma GCC unroll 4
        for (std::size_t k = 3; k < 10; k += 2) {
            even = even * t2 + c[k];
            odd = odd * t2 + c[k - 1];
        }
        const float p = odd * t + even;
        const float powered = power.octaves[static_cast<std::size_t>(octave)] * p * power.postScale + power.postOffset;
        return std::copysign(powered, x);
    }
};

// Signal to linear light and back for the curves that have a power form
// (BT.709, sRGB); none for the others (PQ, HLG, linear).
std::optional<PowerTransfer> decodingPowerTransfer(VideoTransfer transfer);
std::optional<PowerTransfer> encodingPowerTransfer(VideoTransfer transfer);

} // namespace tw::ycbcr
