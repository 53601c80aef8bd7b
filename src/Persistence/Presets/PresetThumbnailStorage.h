#pragma once

#include "Persistence/Presets/PresetsFailure.h"
#include "Persistence/Records/SharedImage.h"
#include "Platform/Foundation/UUID.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// Preset previews as JPEG files directly in the documents directory, named
// "preset_thumb_<ID>.jpg" (upper-case id). Records keep only that bare name, so
// they stay valid when the folder moves. The projects' sweep of unreferenced
// files passes over the "preset_thumb_" prefix, which is reserved for these.
struct PresetThumbnailStorage {
    std::filesystem::path documentsDirectory;
    double compressionQuality = 0.8;

    static std::string fileName(const UUID& id);

    // The name written, or none when there is no image. An image that cannot
    // become JPEG data fails with thumbnailEncodingFailed; a failed write with the
    // file system's error. A file of the same name is replaced whole.
    PresetsResult<std::optional<std::string>> saveThumbnail(const SharedImage& image, const UUID& id) const;
    // Nothing to do for no name or a file already gone. A name that is not a bare
    // file name cannot be one of ours and is never followed.
    PresetsResult<void> deleteThumbnail(const std::optional<std::string>& name) const;
    // None for a missing or unreadable file, or a name that is not a bare file name.
    SharedImage loadThumbnail(std::string_view name) const;
};

} // namespace tw
