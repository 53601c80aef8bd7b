#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/ToneMath.h"
#include "Platform/Image/CpuFeatures.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"
#include "Rendering/Adjustments/AdjustmentKernelsAvx2.h"

#include <cmath>

namespace tw {

namespace {

// Highlights. "amount" -1 ... 1: an exposure change of up to one stop, weighted
// toward the highlights. With p the gamma-2 encoded luminance, the weight is
// smoothstep(0.5, 1, p) (nothing below linear 0.25, fully at 1 and above) and
// every channel is scaled by 2^(amount * weight), so hue stays and negative
// amounts pull blown highlights back. The curve stays increasing: its slope in
// log terms is at least 1 - ln 2 * max(weight' p / 2) = 0.22.
void highlightAdjustSpan(const float* const* in, float* out, int count, int, int, ImageSize,
                         const KernelParams& params, const void*) {
    const float amount = paramOr(params, "amount", 0.0f);
    if (cpuHasAvx2Fma()) {
        adjustments_avx2::highlightAdjust(amount, in[0], out, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const float* px = in[0] + 4 * i;
        float* o = out + 4 * i;
        const float l = tone::luminance(px);
        const float weight = l > 0.25f ? tone::smoothstep(0.5f, 1.0f, std::sqrt(l)) : 0.0f;
        const float gain = weight > 0.0f ? tone::fastExp2(amount * weight) : 1.0f;
        for (int c = 0; c < 3; ++c) o[c] = px[c] * gain;
        o[3] = px[3];
    }
}

bool highlightAdjustBlocks(const float* const* in, float* out, int count, int, int, ImageSize,
                           const KernelParams& params, const void*) {
    adjustments_avx2::highlightAdjust(paramOr(params, "amount", 0.0f), in[0], out, count, true);
    return true;
}

// Highlight extraction. The picture kept where it is bright: every channel times
// smoothstep(threshold, threshold + softness, L) of the linear Rec.709 luminance
// (a hard step at the threshold when softness is not positive). Alpha kept.
void highlightExtractionSpan(const float* const* in, float* out, int count, int, int, ImageSize,
                             const KernelParams& params, const void*) {
    const float threshold = paramOr(params, "threshold", 0.55f);
    const float softness = paramOr(params, "softness", 0.3f);
    for (int i = 0; i < count; ++i) {
        const float* px = in[0] + 4 * i;
        float* o = out + 4 * i;
        const float keep = tone::smoothstep(threshold, threshold + softness, tone::luminance(px));
        for (int c = 0; c < 3; ++c) o[c] = px[c] * keep;
        o[3] = px[3];
    }
}

} // namespace

void registerHighlightKernels(KernelRegistry& registry) {
    registry.registerPointKernel(kernel::highlightAdjust, highlightAdjustSpan, {highlightAdjustBlocks, true});
    registry.registerPointKernel(kernel::highlightExtraction, highlightExtractionSpan);
}

} // namespace tw
