#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/Crop/Matrix3x3.h"
#include "Rendering/Crop/StabilizationWarp.h"
#include "Rendering/Masks/Mask.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tw {

// How a video export crops its frames, resolved once per source frame size and
// shared by the threads that render frames.
class CropStagePlan {
public:
    // The export's output size for a cropped size.
    using TargetSize = std::function<Size2D(Size2D croppedSize)>;

    struct Resolved {
        std::optional<Matrix3x3> matrix; // none: the crop is the identity
        std::vector<Mask> masks;         // in the cropped frame
        Size2D fullSize;                 // the crop at full resolution
        Size2D targetSize;
    };

    struct Applied {
        Image image;
        std::vector<Mask> masks;
        Size2D fullSize;
        Size2D targetSize;
    };

    CropStagePlan(CropState crop, std::vector<Mask> masks, TargetSize targetSize);

    const CropState& crop() const { return crop_; }
    const std::vector<Mask>& masks() const { return masks_; }

    // Cached for the last source size asked; a new size resolves again and
    // replaces it. Shared, so frames do not copy the mask list.
    std::shared_ptr<const Resolved> resolve(Size2D sourceSize) const;

    // Warps a frame. The output is the target size when the full crop is at most
    // 1.2 times larger, else the full size (the export resamples it); a present
    // stabilisation warp switches to the sharp kernels.
    Applied apply(const Image& image, const std::optional<StabilizationWarp>& stabilization) const;

private:
    std::shared_ptr<const Resolved> compute(Size2D sourceSize) const;

    CropState crop_;
    std::vector<Mask> masks_;
    TargetSize targetSize_;
    mutable std::mutex lock_;
    mutable std::optional<std::pair<Size2D, std::shared_ptr<const Resolved>>> cached_;
};

} // namespace tw
