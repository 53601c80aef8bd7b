#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/ToneMath.h"
#include "Platform/Image/CpuFeatures.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"
#include "Rendering/Adjustments/AdjustmentKernelsAvx2.h"
#include "Rendering/Adjustments/BlacksWhitesCurve.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Blacks and whites. "params" = (blacks, whites, strength, footprint); the
// curve is BlacksWhitesCurve's. Its slope is at least
// 1 - strength f ((1 - q)^(f-1) + q^(f-1)), whose worst case is f 2^(2-f) for
// f <= 2 and f beyond; the filter caps the strength at 0.95 over that, so the
// curve stays increasing at any setting. Above 1 the shift holds its value at 1.
void blacksWhitesSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                      const void*) {
    const Float4 p = paramOr(params, "params", Float4{0, 0, 0, 2});
    const BlacksWhitesCurve curve = BlacksWhitesCurve::make(p[0], p[1], p[2], p[3]);
    if (cpuHasAvx2Fma()) {
        adjustments_avx2::blacksWhites({curve.blacks, curve.whites, curve.footprint, curve.lift, curve.square}, in[0],
                                       out, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float* px = in[0] + 4 * i;
        float* o = out + 4 * i;
        for (int c = 0; c < 3; ++c) o[c] = curve(px[c]);
        o[3] = px[3];
    }
}

bool blacksWhitesBlocks(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                        const void*) {
    const Float4 p = paramOr(params, "params", Float4{0, 0, 0, 2});
    const BlacksWhitesCurve curve = BlacksWhitesCurve::make(p[0], p[1], p[2], p[3]);
    adjustments_avx2::blacksWhites({curve.blacks, curve.whites, curve.footprint, curve.lift, curve.square}, in[0], out,
                                   count, true);
    return true;
}

} // namespace

void registerBlacksWhitesKernel(KernelRegistry& registry) {
    registry.registerPointKernel(kernel::blacksWhites, blacksWhitesSpan, {blacksWhitesBlocks, true});
}

} // namespace tw
