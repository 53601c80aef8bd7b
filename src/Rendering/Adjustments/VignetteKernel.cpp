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

// Vignette. "params" = (amount, radius). Positive amounts darken the corners,
// negative amounts lighten them toward white; the centre is never touched.
// d is the distance from the centre over the half diagonal (a circle in pixels,
// 1 at the corners). With r = radius clamped to 0...1 the falloff runs
//   w = smoothstep(0.75 r, 0.75 r + 0.25 + 0.5 (1 - r), d),
// so a larger radius keeps more of the picture clear and the corners always get
// the full effect. Darkening scales by 2^(-2 amount w) (two stops at full
// strength); lightening moves each channel below 1 toward 1 by -0.5 amount w.
void vignetteSpan(const float* const* in, float* out, int count, int x, int y, ImageSize size,
                  const KernelParams& params, const void*) {
    const Float2 p = paramOr(params, "params", Float2{0.0f, 0.5f});
    const float amount = std::clamp(p[0], -1.0f, 1.0f);
    const float radius = std::clamp(p[1], 0.0f, 1.0f);
    const float inner = 0.75f * radius;
    const float outer = inner + 0.25f + 0.5f * (1.0f - radius);
    const float cx = 0.5f * static_cast<float>(size.width), cy = 0.5f * static_cast<float>(size.height);
    const float invHalfDiagonal = 1.0f / std::max(std::hypot(cx, cy), 0.5f);
    if (cpuHasAvx2Fma() && outer > inner) {
        adjustments_avx2::vignette({amount, inner, 1.0f / (outer - inner), cx, cy, invHalfDiagonal}, in[0], out, count, x, y);
        return;
    }
    const float dy = (static_cast<float>(y) + 0.5f - cy) * invHalfDiagonal;
    for (int i = 0; i < count; ++i) {
        const float* px = in[0] + 4 * i;
        float* o = out + 4 * i;
        const float dx = (static_cast<float>(x + i) + 0.5f - cx) * invHalfDiagonal;
        const float w = tone::smoothstep(inner, outer, std::sqrt(dx * dx + dy * dy));
        if (amount >= 0.0f) {
            const float gain = tone::fastExp2(-2.0f * amount * w);
            for (int c = 0; c < 3; ++c) o[c] = px[c] * gain;
        } else {
            const float lift = -0.5f * amount * w;
            for (int c = 0; c < 3; ++c) o[c] = px[c] < 1.0f ? px[c] + (1.0f - px[c]) * lift : px[c];
        }
        o[3] = px[3];
    }
}

} // namespace

void registerVignetteKernel(KernelRegistry& registry) { registry.registerPointKernel(kernel::vignette, vignetteSpan); }

} // namespace tw
