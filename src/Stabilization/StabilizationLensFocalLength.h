#pragma once

#include "Platform/Media/Asset.h"
#include "Platform/Media/MetadataItem.h"
#include "Platform/Media/TimedMetadata.h"

#include <optional>
#include <span>
#include <string_view>

namespace tw {

// The clip's 35 mm-equivalent focal length from its metadata, for the lens
// hint. Optional throughout: nothing found, or nothing usable, means the
// analysis calibrates the lens from the pictures alone.
struct StabilizationLensFocalLength {
    // 8 ... 400 mm, both ends included.
    static bool isUsable(double millimetres);
    // The whole text as a C-locale decimal number; no leading space, nothing left over.
    static std::optional<double> parseNumber(std::string_view text);

    // The first focal-length item ("focal_length.35mm", "focallength35mm") with
    // a usable number, or failing that, usable text.
    static std::optional<double> focalLength(std::span<const TimedMetadataItem> items);
    // Movie and track items carry text only.
    static std::optional<double> focalLength(std::span<const MetadataItem> items);
    // The first "… mm" in a lens-model text: "24-70mm F2.8" gives 70.
    static std::optional<double> lensModelFocalLength(std::span<const MetadataItem> items);

    // Movie metadata, then the first video track's, then lens-model texts,
    // then the first eight samples of a timed-metadata track.
    static std::optional<double> loadFocalLength(const Asset& asset);
};

} // namespace tw
