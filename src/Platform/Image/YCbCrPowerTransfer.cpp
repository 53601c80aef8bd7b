#include "Platform/Image/YCbCrPowerTransfer.h"

#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/PowerCurveApprox.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace tw::ycbcr {

namespace {

// The exact curves' splits (ColorSpaceMath.h) as "below split" tests: sRGB's
// line includes its end point, so its split is the next float up.
float justAbove(float v) { return std::nextafter(v, std::numeric_limits<float>::infinity()); }

} // namespace

PowerTransfer::PowerTransfer(float splitIn, float slopeIn, double gamma, double preScaleIn, double preOffsetIn,
                             double postScale, double postOffsetIn, int minExponentIn, bool fusedIn)
    : split(splitIn), slope(slopeIn), preScale(static_cast<float>(preScaleIn)), preOffset(static_cast<float>(preOffsetIn)),
      postOffset(static_cast<float>(postOffsetIn)), minExponent(minExponentIn), fused(fusedIn) {
    for (int j = 0; j < 16; ++j)
        octaves[static_cast<std::size_t>(j)] = static_cast<float>(std::exp2(gamma * (minExponent + j)) * postScale);
    const std::vector<float> coefficients = color::centredMantissaPowerPolynomial(gamma, kDegree);
    std::copy(coefficients.begin(), coefficients.end(), polynomial.begin());
}

float PowerTransfer::lowOctavesLimit() const {
    // The octave of |x| as operator() finds it, in the same float arithmetic.
    const auto octaveOf = [&](float a) {
        const float y = multiplyAdd(a, preScale, preOffset);
        return static_cast<int>(std::bit_cast<std::uint32_t>(y) >> 23) - (127 + minExponent);
    };
    if (octaveOf(split) < 0) return 0.0f;
    // The octave never falls as |x| grows (rounding keeps the order), so every
    // magnitude from the split up to a limit whose octave is below 8 is too.
    auto limit = static_cast<float>((std::ldexp(1.0, minExponent + 8) - preOffset) / preScale);
    while (limit > split && octaveOf(limit) >= 8) limit = std::nextafter(limit, 0.0f);
    return limit > split ? limit : 0.0f;
}

// BT.709: L = ((V + 0.099) / 1.099)^(1/0.45) from V = 0.081 on (y from 0.16);
// sRGB: L = ((V + 0.055) / 1.055)^2.4 above V = 0.04045 (y from 0.09).
std::optional<PowerTransfer> decodingPowerTransfer(VideoTransfer transfer) {
    if (transfer == VideoTransfer::bt709)
        return PowerTransfer(0.081f, 1.0f / 4.5f, 1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0, 0.0, -3, cpuHasAvx2Fma());
    if (transfer == VideoTransfer::sRGB)
        return PowerTransfer(justAbove(0.04045f), 1.0f / 12.92f, 2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0, 0.0, -4, cpuHasAvx2Fma());
    return std::nullopt;
}

// BT.709: V = 1.099 L^0.45 - 0.099 from L = 0.018 on; sRGB: V = 1.055 L^(1/2.4)
// - 0.055 above L = 0.0031308. The octave tables start below those splits.
std::optional<PowerTransfer> encodingPowerTransfer(VideoTransfer transfer) {
    if (transfer == VideoTransfer::bt709) return PowerTransfer(0.018f, 4.5f, 0.45, 1.0, 0.0, 1.099, -0.099, -6, cpuHasAvx2Fma());
    if (transfer == VideoTransfer::sRGB)
        return PowerTransfer(justAbove(0.0031308f), 12.92f, 1.0 / 2.4, 1.0, 0.0, 1.055, -0.055, -9, cpuHasAvx2Fma());
    return std::nullopt;
}

} // namespace tw::ycbcr
