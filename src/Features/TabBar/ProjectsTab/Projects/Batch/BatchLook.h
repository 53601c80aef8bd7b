#pragma once

#include "Persistence/Records/ProjectData.h"
#include "Platform/Media/MediaError.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/Crop/Rect2D.h"
#include "Rendering/EditOption.h"

#include <expected>
#include <optional>
#include <set>

namespace tw {

// What the members of a batch share when they share a look, and what stays
// with each member. The shared look is the look file and its intensity, the
// applied preset, curves, HSL, colour wheels and every edit entry except the
// per-clip ones; per clip are the source-footage entries, the base log, crop,
// trim and masks. Stabilisation, images, dates and sizes belong to neither.
struct BatchLook {
    BatchLook() = delete;

    // The options whose entries never travel with a look: the source
    // conversion belongs to each clip's own footage.
    static const std::set<EditOption>& perClipOptions();

    // Entries of a shared tool at its neutral slider value count as absent.
    static bool sameSharedLook(const ProjectData& a, const ProjectData& b);
    // The same shared look and the same per-clip settings (crop compared exactly).
    static bool sameGrade(const ProjectData& a, const ProjectData& b);
    // The same crop within 1e-4 on the tilt and the rectangle.
    static bool cropsMatch(const CropState& a, const CropState& b);

    // Copies the source's shared look onto the target, keeping the target's
    // per-clip settings. Shared tools the source lacks go neutral in place.
    static void apply(const ProjectData& source, ProjectData& target);

    // The crop a clip of frame `target` takes over from a clip of frame
    // `source`: the same framing, refitted to the target's proportions.
    static CropState transferCrop(const CropState& crop, Size2D source, Size2D target);

    // The displayed pixel size of the project's media: a photo turned by its
    // orientation, a clip by its track's transform. None for media that cannot
    // be read or lacks a size; an error only when a clip's tracks cannot be
    // loaded. Blocks on the file; call it from an effect.
    static std::expected<std::optional<Size2D>, MediaError> frameSize(const ProjectData& project);
};

} // namespace tw
