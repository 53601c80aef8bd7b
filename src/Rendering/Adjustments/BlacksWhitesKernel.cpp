#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/ToneMath.h"
#include "Platform/Image/CpuFeatures.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"
#include "Rendering/Adjustments/AdjustmentKernelsAvx2.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Blacks and whites. "params" = (blacks, whites, strength, footprint). Per
// channel, on the gamma-2 encoding p of linear light with q = p clamped to 0...1:
//   p' = p + strength (blacks (1 - q)^f + whites q^f),   f = footprint.
// The blacks term is largest at black and fades toward white, the whites term
// the reverse; a larger footprint keeps each closer to its end of the scale.
// The curve's slope is at least 1 - strength f ((1 - q)^(f-1) + q^(f-1)), whose
// worst case is f 2^(2-f) for f <= 2 and f beyond; the filter caps the strength
// at 0.95 over that, so the curve stays increasing at any setting. Above 1 the
// shift holds its value at 1. A crushed black stops at 0 rather than going
// negative; values already below 0 (out of gamut) only follow a lift, so the
// curve stays continuous at 0.
void blacksWhitesSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                      const void*) {
    const Float4 p = paramOr(params, "params", Float4{0, 0, 0, 2});
    const float blacks = p[0] * p[2], whites = p[1] * p[2];
    const float footprint = std::clamp(p[3], 1.0f, 4.0f);
    const bool square = footprint == 2.0f;
    const float lift = std::max(blacks, 0.0f);
    if (cpuHasAvx2Fma()) {
        adjustments_avx2::blacksWhites({blacks, whites, footprint, lift, square}, in[0], out, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float* px = in[0] + 4 * i;
        float* o = out + 4 * i;
        for (int c = 0; c < 3; ++c) {
            const float v = px[c];
            if (!(v >= 0.0f)) {
                o[c] = v < 0.0f ? tone::linearFromPerceptual(tone::perceptual(v) + lift) : v;
                continue;
            }
            const float e = std::sqrt(v);
            const float q = std::min(e, 1.0f), r = 1.0f - q;
            const float low = square ? r * r : tone::fastPow01(r, footprint);
            const float high = square ? q * q : tone::fastPow01(q, footprint);
            const float shifted = std::max(0.0f, e + blacks * low + whites * high);
            o[c] = shifted * shifted;
        }
        o[3] = px[3];
    }
}

} // namespace

void registerBlacksWhitesKernel(KernelRegistry& registry) {
    registry.registerPointKernel(kernel::blacksWhites, blacksWhitesSpan);
}

} // namespace tw
