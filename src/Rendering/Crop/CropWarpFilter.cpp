/*
 * Prepares the parameters for one warp and runs the matching kernel. The crop and stabilisation
 * matrices are merged into one unless a lens term has to act between them. The parameter names
 * must agree with those the kernels read.
 */
#include "Rendering/Crop/CropWarpFilter.h"

#include "Platform/Image/Filters.h"
#include "Rendering/Crop/CropWarpKernels.h"

#include <cmath>

namespace tw {

namespace {

constexpr double kLargestSide = 65536.0;

Float4 rowOf(const Matrix3x3& m, int r) {
    return {static_cast<float>(m(r, 0)), static_cast<float>(m(r, 1)), static_cast<float>(m(r, 2)), 0.0f};
}

void putRows(KernelParams& params, const Matrix3x3& m, const char* a, const char* b, const char* c) {
    params[a] = rowOf(m, 0);
    params[b] = rowOf(m, 1);
    params[c] = rowOf(m, 2);
}

// The limit is applied before the cast because converting a double beyond the int range is
// undefined. NaN has already been turned away in outputImage.
int side(double value) { return static_cast<int>(std::min(std::trunc(value), kLargestSide)); }

} // namespace

std::optional<Image> CropWarpFilter::outputImage() const {
    if (!inputImage) return std::nullopt;
    if (!(outputSize.width >= 1) || !(outputSize.height >= 1) || inputImage.size().isEmpty()) return inputImage;
    registerCropWarpKernels();
    const Matrix3x3 stabilisation = stabilization ? stabilization->matrix : Matrix3x3::identity();
    KernelParams params;
    const char* kernel = nullptr;
    if (stabilization && stabilization->hasLensTerm()) {
        kernel = sharpResample ? kCropWarpLensSharpKernel : kCropWarpLensKernel;
        putRows(params, matrix, "row0", "row1", "row2");
        putRows(params, stabilisation, "stab0", "stab1", "stab2");
        const double aspect = stabilization->aspect;
        // The third value is half the frame diagonal in frame heights: an aspect of 16:9 gives
        // about 1.02.
        params["lens"] = Float4{static_cast<float>(stabilization->lensK1), static_cast<float>(aspect),
                                static_cast<float>(std::sqrt(aspect * aspect + 1) / 2), 0.0f};
    } else {
        kernel = sharpResample ? kCropWarpSharpKernel : kCropWarpKernel;
        // The right-hand matrix acts first, so the crop maps to the source and the stabilisation
        // follows. Multiplying in double leaves the rounding to float until the end.
        putRows(params, stabilisation * matrix, "row0", "row1", "row2");
    }
    Image result = applyKernel(kernel, {inputImage}, std::move(params),
                               {side(outputSize.width), side(outputSize.height)}, outputPixelFormat);
    if (!result) return std::nullopt;
    return result;
}

} // namespace tw
