/*
 * Defines the four warp kernels, which differ in bilinear or bicubic sampling and in whether a
 * lens model is applied. For each output pixel warpRegion maps the pixel centre through the
 * matrices to a source position and samples there. Registration must come before a kernel is
 * applied by name.
 */
#include "Rendering/Crop/CropWarpKernels.h"
#include "Rendering/Crop/RadialLens.h"

#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/KernelSampling.h"

#include <cmath>

namespace tw {

namespace {

struct Rows {
    // Identity rows stand in for parameters that were not passed.
    Float4 r0{1, 0, 0, 0}, r1{0, 1, 0, 0}, r2{0, 0, 1, 0};

    static Rows read(const KernelParams& params, const char* a, const char* b, const char* c) {
        Rows rows;
        rows.r0 = paramOr(params, a, rows.r0);
        rows.r1 = paramOr(params, b, rows.r1);
        rows.r2 = paramOr(params, c, rows.r2);
        return rows;
    }

    void apply(float u, float v, float& x, float& y) const {
        // The perspective divisor may reach zero; the infinite or NaN result is caught by the
        // finite test in warpRegion.
        const float z = r2[0] * u + r2[1] * v + r2[2];
        x = (r0[0] * u + r0[1] * v + r0[2]) / z;
        y = (r1[0] * u + r1[1] * v + r1[2]) / z;
    }
};

// Weights for the pixels at offsets -1, 0, 1 and 2 from the floor position. They sum to 1: t = 0
// gives 0, 1, 0, 0 and t = 0.5 gives -0.0625, 0.5625, 0.5625, -0.0625. The negative outer weights
// can push a result beyond its neighbours' range.
float catmullRom(float t, int tap) {
    const float t2 = t * t, t3 = t2 * t;
    switch (tap) {
    case 0: return 0.5f * (-t3 + 2 * t2 - t);
    case 1: return 0.5f * (3 * t3 - 5 * t2 + 2);
    case 2: return 0.5f * (-3 * t3 + 4 * t2 + t);
    default: return 0.5f * (t3 - t2);
    }
}

// Catmull-Rom bicubic at pixel position (x, y), centres at integers, edges clamped.
void sampleBicubic(const KernelInput& input, float x, float y, float* out) {
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    // Limits the value before the cast, as an out-of-range float to int conversion is undefined.
    // Nothing is lost: at -2 the four taps all fall on the first column, and at width + 1 on the
    // last.
    const int ix = static_cast<int>(std::clamp(fx, -2.0f, static_cast<float>(input.width) + 1));
    const int iy = static_cast<int>(std::clamp(fy, -2.0f, static_cast<float>(input.height) + 1));
    float wx[4], wy[4];
    for (int i = 0; i < 4; ++i) {
        wx[i] = catmullRom(tx, i);
        wy[i] = catmullRom(ty, i);
    }
    float sum[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const float* p = pixelClamped(input, ix - 1 + i, iy - 1 + j);
            const float weight = wx[i] * wy[j];
            for (int c = 0; c < 4; ++c) sum[c] += weight * p[c];
        }
    for (int c = 0; c < 4; ++c) out[c] = sum[c];
}

struct Lens {
    float k1 = 0, aspect = 1, halfDiagonal = 1;

    // Distorted (as the camera saw it) to undistorted, in centred frame units.
    void undistort(float& x, float& y) const {
        // Dividing by the squared half diagonal makes the squared radius 1 at the frame corner.
        const float scale = lens::undistortScale(k1, (x * x + y * y) / (halfDiagonal * halfDiagonal));
        x *= scale;
        y *= scale;
    }

    void distort(float& x, float& y) const {
        const float scale = lens::redistortScale(k1, std::sqrt(x * x + y * y), halfDiagonal);
        x *= scale;
        y *= scale;
    }
};

template <bool sharp, bool lens>
void warpRegion(std::span<const KernelInput> inputs, float* out, std::size_t stride, KernelRegion region,
                ImageSize size, const KernelParams& params, const void*) {
    const KernelInput& input = inputs[0];
    const Rows crop = Rows::read(params, "row0", "row1", "row2");
    const Rows stab = lens ? Rows::read(params, "stab0", "stab1", "stab2") : Rows{};
    const Float4 lensParams = paramOr(params, "lens", Float4{0, 1, 1, 0});
    // Aspect and half diagonal are used as divisors, so values that are not positive are replaced
    // by 1.
    const Lens model{lensParams[0], lensParams[1] > 0 ? lensParams[1] : 1, lensParams[2] > 0 ? lensParams[2] : 1};
    const float invW = 1.0f / static_cast<float>(size.width), invH = 1.0f / static_cast<float>(size.height);
    const auto inW = static_cast<float>(input.width), inH = static_cast<float>(input.height);
    for (int row = 0; row < region.height; ++row) {
        // The stride counts floats, not bytes or pixels.
        float* target = out + static_cast<std::size_t>(row) * stride;
        // Adding the region's offset and dividing by the whole output size makes a pixel's
        // position independent of how the image is split into regions.
        const float v = (static_cast<float>(region.y + row) + 0.5f) * invH;
        for (int column = 0; column < region.width; ++column) {
            const float u = (static_cast<float>(region.x + column) + 0.5f) * invW;
            float sx = 0, sy = 0;
            crop.apply(u, v, sx, sy);
            if constexpr (lens) {
                // The stabilisation matrix applies to undistorted positions, while the input still
                // has the lens distortion. So the point is centred, undistorted, moved by the
                // matrix and distorted again before sampling. Scaling x by the aspect puts both
                // axes in frame heights, which keeps the radius round.
                float cx = (sx - 0.5f) * model.aspect, cy = sy - 0.5f;
                model.undistort(cx, cy);
                stab.apply(cx / model.aspect + 0.5f, cy + 0.5f, sx, sy);
                cx = (sx - 0.5f) * model.aspect;
                cy = sy - 0.5f;
                model.distort(cx, cy);
                sx = cx / model.aspect + 0.5f;
                sy = cy + 0.5f;
            }
            // Shifts to coordinates with pixel centres at integers. With input and output both 100
            // wide and no warp, column 0 has u = 0.005 and lands on 0.
            const float px = sx * inW - 0.5f, py = sy * inH - 0.5f;
            float* pixel = target + 4 * column;
            // Positions without a finite value become transparent black, and must not reach the
            // samplers' integer conversions.
            if (!std::isfinite(px) || !std::isfinite(py)) {
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
            } else if constexpr (sharp) {
                sampleBicubic(input, px, py, pixel);
            } else {
                sampleBilinear(input, px, py, pixel);
            }
        }
    }
}

} // namespace

void registerCropWarpKernels() {
    // A static local is initialised once, with concurrent callers waiting for it, so this can be
    // called before each render.
    static const bool registered = [] {
        auto& registry = KernelRegistry::shared();
        registry.registerRegionKernel(kCropWarpKernel, warpRegion<false, false>);
        registry.registerRegionKernel(kCropWarpSharpKernel, warpRegion<true, false>);
        registry.registerRegionKernel(kCropWarpLensKernel, warpRegion<false, true>);
        registry.registerRegionKernel(kCropWarpLensSharpKernel, warpRegion<true, true>);
        return true;
    }();
    (void)registered;
}

} // namespace tw
