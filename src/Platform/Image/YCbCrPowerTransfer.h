#pragma once

#include "Platform/Image/YCbCrFrame.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <optional>

namespace tw::ycbcr {

// The BT.709 and sRGB curves as the Y'CbCr coders evaluate them per sample:
// the line slope * |x| below `split`, the power branch above it, odd by the
// sign. The power branch is postScale (preScale |x| + preOffset)^gamma +
// postOffset, with y = preScale |x| + preOffset = 2^k m (m in [1, 2)): the
// octave factor (2^gamma)^k times postScale from a 16-entry table, m^gamma from
// a polynomial of degree 6 in u = m - 1.5 (centredMantissaPowerPolynomial),
// which together keep within 7e-7 of the curve, relative. The coded values are
// quantised to 10 bits at most, and the linear ones rounded to half floats by
// the grade (steps of 5e-4 relative), so a longer polynomial buys nothing. No
// table is read per sample, so a band's samples never wait on cache misses.
// Multiplies and adds in a fixed order, which the AVX2 and AVX-512 rows
// (YCbCrAvx2.h, YCbCrAvx512.h) repeat lane for lane: every path gives the same
// floats. Where the CPU has FMA (the only CPUs those rows run on) each
// multiply-add is fused, one rounding instead of two: fewer operations and a
// shorter chain for the rows, and std::fma gives the portable code the same
// floats.
struct PowerTransfer {
    static constexpr int kDegree = 6;
    float split;
    float slope;
    float preScale, preOffset, postOffset;
    int minExponent; // the octave table covers y in [2^minExponent, 2^(minExponent + 16))
    std::array<float, 16> octaves; // postScale included
    std::array<float, kDegree + 1> polynomial; // highest degree first
    bool fused;

    PowerTransfer(float split, float slope, double gamma, double preScale, double preOffset, double postScale,
                  double postOffset, int minExponent, bool fused);

    float multiplyAdd(float a, float b, float c) const { return fused ? std::fma(a, b, c) : a * b + c; }

    // Whether y is |x| itself (preScale 1, preOffset 0, as for the encoding
    // curves): then the vector rows leave out the multiply and add, which
    // change nothing.
    bool scalesInput() const { return preScale != 1.0f || preOffset != 0.0f; }

    // The magnitude below which every value the power branch takes (at or
    // above the split) falls in the octave table's lower eight entries, so the
    // vector rows may skip their check for values known to be smaller; 0 when
    // the split itself falls below the table.
    float lowOctavesLimit() const;

    // m^gamma for u = m - 1.5, in two chains of u² that overlap.
    float mantissaPower(float u) const {
        const float u2 = u * u;
        const auto& c = polynomial;
        float even = c[0], odd = c[1];
#pragma GCC unroll 4
        for (std::size_t k = 2; k + 1 < c.size(); k += 2) {
            even = multiplyAdd(even, u2, c[k]);
            odd = multiplyAdd(odd, u2, c[k + 1]);
        }
        even = multiplyAdd(even, u2, c[kDegree]);
        return multiplyAdd(odd, u, even);
    }

    // `answered` is cleared for values past the octave table (NaN and the
    // infinities among them): the caller takes the exact curve for those.
    float operator()(float x, bool& answered) const {
        const float a = std::fabs(x);
        if (a < split) return std::copysign(a * slope, x);
        const float y = multiplyAdd(a, preScale, preOffset);
        const auto bits = std::bit_cast<std::uint32_t>(y);
        const int octave = static_cast<int>(bits >> 23) - (127 + minExponent);
        if (octave < 0 || octave >= 16) {
            answered = false;
            return 0.0f;
        }
        const float m = std::bit_cast<float>((bits & 0x007FFFFFu) | 0x3F800000u);
        const float powered = multiplyAdd(octaves[static_cast<std::size_t>(octave)], mantissaPower(m - 1.5f), postOffset);
        return std::copysign(powered, x);
    }
};

// Signal to linear light and back for the curves that have a power form
// (BT.709, sRGB); none for the others (PQ, HLG, linear). Fused where the CPU
// has AVX2 and FMA, as the vector rows are.
std::optional<PowerTransfer> decodingPowerTransfer(VideoTransfer transfer);
std::optional<PowerTransfer> encodingPowerTransfer(VideoTransfer transfer);

} // namespace tw::ycbcr
