#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Rendering/Finishing/ColorWheelsPushes.h"
#include "Rendering/Finishing/FinishingKernels.h"
#include "Rendering/Finishing/Oklab.h"

#include <algorithm>
#include <cmath>

namespace tw::finishing {

// "ColorWheelsFragment": three-way colour correction plus a global wheel, in OKLab.
//
// Tonal ranges by OKLab lightness L (clamped to 0...1 for the weights), a
// partition of unity in which each range peaks at 1 (mid grey, 18 % linear, is
// L = 0.57, the middle of the midtones):
//   shadows    ws = 1 - smoothstep(0.15, 0.55, L)
//   highlights wh = smoothstep(0.55, 0.95, L)
//   midtones   wm = 1 - ws - wh
//   global     1
// Each wheel k pushes the colour toward its hue angle θk on the a-b plane and
// moves the lightness:
//   (a, b) += Σ wk · strength_k · 0.1 · (cos θk, sin θk) · fade
//   L'     = max(L + Σ wk · lum_k · 0.25, min(L, 0))
// 0.1 is a strong tint at full strength (about the chroma of a muted colour);
// 0.25 in L is about two stops at mid grey. The lightness floor keeps a darkened
// shadow from turning negative; `fade` = clamp(L' / 0.1, 0, 1) keeps the deepest
// blacks from taking a colour cast. Alpha is kept.
namespace {

constexpr float kChromaPush = 0.1f;
constexpr float kLightnessPush = 0.25f;

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void gradePixel(const WheelPushes& w, const float* p, float* o) {
    const oklab::Vec3 lab = oklab::fromLinearSRGB(p[0], p[1], p[2]);
    const float tone = std::isnan(lab[0]) ? 0.0f : std::clamp(lab[0], 0.0f, 1.0f);
    const float ws = 1.0f - smoothstep(0.15f, 0.55f, tone);
    const float wh = smoothstep(0.55f, 0.95f, tone);
    const float weights[4] = {ws, 1.0f - ws - wh, wh, 1.0f};
    float da = 0, db = 0, dl = 0;
    for (int k = 0; k < 4; ++k) {
        da += weights[k] * w.pushA[k];
        db += weights[k] * w.pushB[k];
        dl += weights[k] * w.lum[k];
    }
    const float lightness = std::max(lab[0] + dl, std::min(lab[0], 0.0f));
    const float fade = std::clamp(lightness * 10.0f, 0.0f, 1.0f);
    const oklab::Vec3 rgb = oklab::toLinearSRGB(lightness, lab[1] + da * fade, lab[2] + db * fade);
    o[0] = rgb[0];
    o[1] = rgb[1];
    o[2] = rgb[2];
    o[3] = p[3];
}

void colorWheelsSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                     const void* payload) {
    if (payload) {
        const auto& pushes = *static_cast<const WheelPushes*>(payload);
        if (finishingAvx2Available())
            colorWheelsSpanAvx2(pushes, in[0], out, count);
        else
            colorWheelsSpanPortable(pushes, in[0], out, count);
        return;
    }
    colorWheelsSpanPortable(WheelPushes::fromParams(params), in[0], out, count);
}

// Only the pushes a filter built (the payload) have a block form.
bool colorWheelsBlocks(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                       const void* payload) {
    if (!payload || !finishingAvx2Available()) return false;
    colorWheelsBlocksAvx2(*static_cast<const WheelPushes*>(payload), in[0], out, count);
    return true;
}

} // namespace

WheelPushes WheelPushes::fromParams(const KernelParams& params) {
    const Float4 hues = paramOr(params, "hues", Float4{});
    const Float4 strength = paramOr(params, "strength", Float4{});
    const Float4 lums = paramOr(params, "lums", Float4{});
    WheelPushes w{};
    for (std::size_t k = 0; k < 4; ++k) {
        const bool usable = std::isfinite(hues[k]) && std::isfinite(strength[k]);
        const float amount = usable ? strength[k] * kChromaPush : 0.0f;
        w.pushA[k] = usable ? amount * std::cos(hues[k]) : 0.0f;
        w.pushB[k] = usable ? amount * std::sin(hues[k]) : 0.0f;
        w.lum[k] = std::isfinite(lums[k]) ? lums[k] * kLightnessPush : 0.0f;
    }
    return w;
}

void colorWheelsSpanPortable(const WheelPushes& pushes, const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) gradePixel(pushes, in + 4 * i, out + 4 * i);
}

void registerColorWheelsKernel() {
    static const bool registered = [] {
        KernelRegistry::shared().registerPointKernel(kColorWheelsKernel, colorWheelsSpan, {colorWheelsBlocks, true});
        return true;
    }();
    (void)registered;
}

} // namespace tw::finishing
