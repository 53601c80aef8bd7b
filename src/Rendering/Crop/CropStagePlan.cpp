/*
 * Resolves a crop into a matrix, mapped masks and sizes for one source size, then warps frames
 * with that result. apply asks resolve, which calls compute when the size differs from the cached
 * one. A missing matrix marks the identity crop, letting apply hand back the frame untouched
 * unless a stabilisation is present.
 */
#include "Rendering/Crop/CropStagePlan.h"

#include "Rendering/Crop/CropGeometry.h"
#include "Rendering/Crop/CropWarpFilter.h"

#include <algorithm>

namespace tw {

CropStagePlan::CropStagePlan(CropState crop, std::vector<Mask> masks, TargetSize targetSize)
    : crop_(std::move(crop)), masks_(std::move(masks)), targetSize_(std::move(targetSize)) {}

std::shared_ptr<const CropStagePlan::Resolved> CropStagePlan::compute(Size2D sourceSize) const {
    auto resolved = std::make_shared<Resolved>();
    // An empty callback means the crop's own size is the target.
    const auto target = [&](Size2D full) { return targetSize_ ? targetSize_(full) : full; };
    if (crop_.isIdentity()) {
        resolved->masks = masks_;
        resolved->fullSize = sourceSize;
    } else {
        const CropGeometry geometry(crop_, sourceSize);
        resolved->matrix = geometry.warpMatrix();
        for (const Mask& mask : masks_) resolved->masks.push_back(geometry.mapMask(mask, true));
        resolved->fullSize = geometry.outputSize();
    }
    resolved->targetSize = target(resolved->fullSize);
    return resolved;
}

std::shared_ptr<const CropStagePlan::Resolved> CropStagePlan::resolve(Size2D sourceSize) const {
    // The lock is held through compute, so threads asking for the same size wait and share one
    // result. The target-size callback runs under it as well and must not call back into this
    // plan, as the mutex is not recursive.
    std::lock_guard guard(lock_);
    if (cached_ && cached_->first == sourceSize) return cached_->second;
    auto resolved = compute(sourceSize);
    cached_ = std::pair{sourceSize, resolved};
    return resolved;
}

CropStagePlan::Applied CropStagePlan::apply(const Image& image,
                                            const std::optional<StabilizationWarp>& stabilization) const {
    const auto resolved = resolve({static_cast<double>(image.width()), static_cast<double>(image.height())});
    Applied applied{image, resolved->masks, resolved->fullSize, resolved->targetSize};
    if (!resolved->matrix && !stabilization) return applied;
    // A target side of 1 or less would blow up or break the division, so the full side stands in
    // as the ratio.
    const auto ratio = [](double full, double target) { return target > 1 ? full / target : full; };
    const double scale = std::max(ratio(resolved->fullSize.width, resolved->targetSize.width),
                                  ratio(resolved->fullSize.height, resolved->targetSize.height));
    CropWarpFilter filter;
    filter.inputImage = image;
    filter.matrix = resolved->matrix.value_or(Matrix3x3::identity());
    filter.stabilization = stabilization;
    filter.sharpResample = stabilization.has_value();
    // A full width of 2000 for a target of 1920 has ratio 1.04 and is sampled straight to the
    // target; 4000 has 2.08 and is rendered in full. Enlargements have a ratio below 1 and also go
    // straight to the target.
    filter.outputSize = scale <= 1.2 ? resolved->targetSize : resolved->fullSize;
    if (auto warped = filter.outputImage()) applied.image = *warped;
    return applied;
}

} // namespace tw
