#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/KernelSampling.h"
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

struct Pass {
    std::int32_t mode;
    float cx, cy, dx, dy, aspect, step, inner, outer;
    float weights[8];
};

bool readPass(const KernelParams& params, Pass& pass) {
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
    return true;
}

float fadeIn(const Pass& pass, float distance) {
    if (!(pass.outer > pass.inner)) return 1.0f;
    const float t = std::clamp((distance - pass.inner) / (pass.outer - pass.inner), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void blurPixel(const Pass& pass, const KernelInput& input, float width, float height, int x, int y, float* out) {
    const float px = ((x + 0.5f) / width - pass.cx) * pass.aspect;
    const float py = (y + 0.5f) / height - pass.cy;
    const float m = fadeIn(pass, std::sqrt(px * px + py * py));
    float sum[4] = {0, 0, 0, 0};
    for (int j = 0; j < 8; ++j) {
        const float t = (static_cast<float>(j) - 3.5f) * pass.step * m;
        float qx = px, qy = py;
        if (pass.mode == MTIBlurEffectFilter::kZoom) {
            qx = px * (1.0f + t);
            qy = py * (1.0f + t);
        } else if (pass.mode == MTIBlurEffectFilter::kSpin) {
            const float c = std::cos(t), s = std::sin(t);
            qx = px * c - py * s;
            qy = px * s + py * c;
        } else {
            qx = px + t * pass.dx;
            qy = py + t * pass.dy;
        }
        float tap[4];
        sampleBilinear(input, (qx / pass.aspect + pass.cx) * width - 0.5f, (qy + pass.cy) * height - 0.5f, tap);
        for (int c = 0; c < 4; ++c) sum[c] += pass.weights[j] * tap[c];
    }
    std::memcpy(out, sum, sizeof sum);
}

void blurRegion(std::span<const KernelInput> in, float* out, std::size_t outRowStride, KernelRegion region,
                ImageSize size, const KernelParams& params, const void*) {
    const KernelInput& input = in[0];
    Pass pass{};
    const bool usable = readPass(params, pass) && input.width > 0 && input.height > 0;
    const float width = static_cast<float>(size.width), height = static_cast<float>(size.height);
    for (int row = 0; row < region.height; ++row) {
        float* target = out + static_cast<std::size_t>(row) * outRowStride;
        for (int col = 0; col < region.width; ++col) {
            const int x = region.x + col, y = region.y + row;
            if (usable)
                blurPixel(pass, input, width, height, x, y, target + 4 * col);
            else if (input.width > 0 && input.height > 0)
                std::memcpy(target + 4 * col, pixelClamped(input, x, y), 4 * sizeof(float));
            else
                std::fill_n(target + 4 * col, 4, 0.0f);
        }
    }
}

} // namespace

void registerBlurEffectKernel() {
    static const bool registered = [] {
        KernelRegistry::shared().registerRegionKernel(kBlurEffectKernel, blurRegion);
        return true;
    }();
    (void)registered;
}

} // namespace tw::finishing
