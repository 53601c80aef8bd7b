/*
 * Renders one cropped image and moves its masks along with it. The geometry supplies the matrix,
 * the full output size and the mask mapping, and the filter does the sampling. The pixel budget
 * changes the sampling density alone: matrix and masks use normalised coordinates and fit either
 * size.
 */
#include "Rendering/Crop/CropStage.h"

#include "Rendering/Crop/CropGeometry.h"
#include "Rendering/Crop/CropWarpFilter.h"
#include "Rendering/Crop/EvenPixelSize.h"

#include <cmath>

namespace tw {

namespace {

Size2D withinBudget(Size2D size, std::int64_t budget) {
    const double area = size.width * size.height;
    if (!(area > static_cast<double>(budget))) return size;
    // Area grows with the square of the side, hence the root. For 4000 x 3000 and a budget of
    // 921600, f is about 0.277, giving roughly 1108 x 831 before even rounding.
    const double f = std::sqrt(static_cast<double>(budget) / area);
    return evenPixelSize(size.width * f, size.height * f);
}

} // namespace

CroppedFrame applyCrop(const CropState& crop, const Image& image, std::span<const Mask> masks,
                       std::int64_t pixelBudget, bool unlimited, const std::optional<StabilizationWarp>& stabilization) {
    if (crop.isIdentity() && !stabilization) return {image, {masks.begin(), masks.end()}};
    const CropGeometry geometry(crop, {static_cast<double>(image.width()), static_cast<double>(image.height())});
    CropWarpFilter filter;
    filter.inputImage = image;
    filter.matrix = geometry.warpMatrix();
    filter.stabilization = stabilization;
    const Size2D size = geometry.outputSize();
    filter.outputSize = unlimited ? size : withinBudget(size, pixelBudget);
    const auto warped = filter.outputImage();
    CroppedFrame result{warped ? *warped : image, {}};
    result.masks.reserve(masks.size());
    for (const Mask& mask : masks) result.masks.push_back(geometry.mapMask(mask, true));
    return result;
}

} // namespace tw
