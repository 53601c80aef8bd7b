#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/KernelSampling.h"
#include "Platform/Image/SimdFloat4.h"
#include "Rendering/Finishing/BlurEffectPass.h"
#include "Rendering/Finishing/FinishingKernels.h"
#include "Rendering/Finishing/MTIBlurEffectFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw::finishing {

// "blur_effect_fragment": one pass of eight taps along a path through the pixel.
//
// Positions are taken relative to "centre" in units of the image height, x
// scaled by the aspect ratio ("shape".x), so spins are round. With step σ
// ("shape".y) and tap offsets tj = (j - 3.5) σ m, j = 0...7:
//   motion (0): p + tj · "direction"           (a line through the pixel)
//   zoom   (1): p · (1 + tj)                   (a ray from the centre)
//   spin   (2): p rotated by tj radians        (an arc around the centre)
// m = smoothstep(inner, outer, |p|) with inner, outer = "shape".z, "shape".w
// fades the blur to nothing inside the unblurred area (m = 1 everywhere when
// the area has no size). Taps are sampled bilinearly with clamped edges and
// summed with "weightsLo"/"weightsHi" normalised to sum 1; repeated passes with
// growing steps build a long, smooth kernel from short ones. The last-pass
// marker ("flags".y) needs no extra work here: its Gaussian weights already
// arrive as parameters. A parameter that is not finite, or weights that do not
// sum above 0, copy the input.
namespace {

// A spin tap's angle stays within 0.35 radians (3.5 steps of at most pi/32);
// there these Taylor polynomials are exact to float precision (next terms below
// 1e-9). Larger angles take the library.
void sinCos(float t, float& s, float& c) {
    if (!(std::fabs(t) < 0.5f)) {
        s = std::sin(t);
        c = std::cos(t);
        return;
    }
    const float t2 = t * t;
    s = t * (1.0f - t2 * (1.0f / 6.0f - t2 * (1.0f / 120.0f - t2 * (1.0f / 5040.0f))));
    c = 1.0f - t2 * (0.5f - t2 * (1.0f / 24.0f - t2 * (1.0f / 720.0f - t2 * (1.0f / 40320.0f))));
}

// Bilinear sample with clamped edges; inside the picture the corners are read
// without clamping.
simd::Float4 sample(const KernelInput& input, float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    if (fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(input.width - 1) && fy < static_cast<float>(input.height - 1)) {
        const float tx = x - fx, ty = y - fy;
        const float* p = input.rgba + static_cast<std::size_t>(fy) * input.rowStride + static_cast<std::size_t>(fx) * 4;
        using simd::load;
        const simd::Float4 top = simd::lerp(load(p), load(p + 4), tx);
        const simd::Float4 bottom = simd::lerp(load(p + input.rowStride), load(p + input.rowStride + 4), tx);
        return simd::lerp(top, bottom, ty);
    }
    float tap[4];
    sampleBilinear(input, x, y, tap);
    return simd::load(tap);
}

void blurPixel(const BlurEffectPass& pass, const KernelInput& input, float width, float height, int x, int y,
               float* out) {
    const float px = ((x + 0.5f) / width - pass.cx) * pass.aspect;
    const float py = (y + 0.5f) / height - pass.cy;
    const float m = blurFade(pass, std::sqrt(px * px + py * py));
    const float inverseAspect = 1.0f / pass.aspect;
    // Inside the unblurred area every tap lands on the pixel's own position.
    if (m == 0.0f) {
        float sum = 0;
        for (float w : pass.weights) sum += w;
        simd::store(out, sample(input, (px * inverseAspect + pass.cx) * width - 0.5f, (py + pass.cy) * height - 0.5f) * sum);
        return;
    }
    simd::Float4 sum = simd::splat(0.0f);
    for (int j = 0; j < 8; ++j) {
        const float t = pass.along[j] * m;
        float qx, qy;
        if (pass.mode == MTIBlurEffectFilter::kZoom) {
            qx = px * (1.0f + t);
            qy = py * (1.0f + t);
        } else if (pass.mode == MTIBlurEffectFilter::kSpin) {
            float sn = pass.sine[j], cs = pass.cosine[j];
            if (m != 1.0f) sinCos(t, sn, cs);
            qx = px * cs - py * sn;
            qy = px * sn + py * cs;
        } else {
            qx = px + t * pass.dx;
            qy = py + t * pass.dy;
        }
        sum += sample(input, (qx * inverseAspect + pass.cx) * width - 0.5f, (qy + pass.cy) * height - 0.5f) * pass.weights[j];
    }
    simd::store(out, sum);
}

void blurRegion(std::span<const KernelInput> in, float* out, std::size_t outRowStride, KernelRegion region,
                ImageSize size, const KernelParams& params, const void*) {
    const KernelInput& input = in[0];
    BlurEffectPass pass{};
    const bool usable = BlurEffectPass::read(params, pass) && input.width > 0 && input.height > 0;
    const bool avx2 = finishingAvx2Available();
    for (int row = 0; row < region.height; ++row) {
        float* target = out + static_cast<std::size_t>(row) * outRowStride;
        const int y = region.y + row;
        if (usable && avx2)
            blurSpanAvx2(pass, input, size, region.x, y, region.width, target);
        else if (usable)
            blurSpanPortable(pass, input, size, region.x, y, region.width, target);
        else
            for (int col = 0; col < region.width; ++col) {
                if (input.width > 0 && input.height > 0)
                    std::memcpy(target + 4 * col, pixelClamped(input, region.x + col, y), 4 * sizeof(float));
                else
                    std::fill_n(target + 4 * col, 4, 0.0f);
            }
    }
}

} // namespace

bool BlurEffectPass::read(const KernelParams& params, BlurEffectPass& pass) {
    pass.mode = paramOr(params, "mode", MTIBlurEffectFilter::kMotion);
    const Float2 centre = paramOr(params, "centre", Float2{0.5f, 0.5f});
    const Float2 direction = paramOr(params, "direction", Float2{1.0f, 0.0f});
    const Float4 shape = paramOr(params, "shape", Float4{1.0f, 0.0f, 0.0f, 0.0f});
    const Float4 lo = paramOr(params, "weightsLo", Float4{}), hi = paramOr(params, "weightsHi", Float4{});
    pass.cx = centre[0];
    pass.cy = centre[1];
    pass.dx = direction[0];
    pass.dy = direction[1];
    pass.aspect = shape[0];
    pass.step = shape[1];
    pass.inner = shape[2];
    pass.outer = shape[3];
    float sum = 0;
    for (std::size_t j = 0; j < 4; ++j) {
        pass.weights[j] = lo[j];
        pass.weights[j + 4] = hi[j];
    }
    for (float w : pass.weights) sum += w;
    const float all[] = {pass.cx, pass.cy, pass.dx, pass.dy, pass.aspect, pass.step, pass.inner, pass.outer, sum};
    if (!std::all_of(std::begin(all), std::end(all), [](float v) { return std::isfinite(v); })) return false;
    if (!(sum > 0.0f) || !(pass.aspect > 0.0f)) return false;
    for (float& w : pass.weights) w /= sum;
    for (int j = 0; j < 8; ++j) {
        pass.along[j] = (static_cast<float>(j) - 3.5f) * pass.step;
        pass.cosine[j] = std::cos(pass.along[j]);
        pass.sine[j] = std::sin(pass.along[j]);
    }
    return true;
}

float blurFade(const BlurEffectPass& pass, float distance) {
    if (!(pass.outer > pass.inner)) return 1.0f;
    const float t = std::clamp((distance - pass.inner) / (pass.outer - pass.inner), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void blurSpanPortable(const BlurEffectPass& pass, const KernelInput& input, ImageSize size, int x, int y, int count,
                      float* out) {
    const float width = static_cast<float>(size.width), height = static_cast<float>(size.height);
    for (int i = 0; i < count; ++i) blurPixel(pass, input, width, height, x + i, y, out + 4 * i);
}

void registerBlurEffectKernel() {
    static const bool registered = [] {
        KernelRegistry::shared().registerRegionKernel(kBlurEffectKernel, blurRegion);
        return true;
    }();
    (void)registered;
}

} // namespace tw::finishing
