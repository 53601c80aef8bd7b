#pragma once

#include "Persistence/Records/SharedImage.h"
#include "UI/Core/ImageOrientation.h"

#include <filesystem>
#include <optional>

namespace tw {

// A photo made ready for editing. The pixels of both stills are upright;
// `orientation` is the one the file gave.
struct PreparedPhoto {
    ImageOrientation orientation = ImageOrientation::up;
    SharedImage original; // longer side at most kMaximumSide when read from a file
    SharedImage resized;  // fitted into kThumbnailSide x kThumbnailSide

    static constexpr double kMaximumSide = 1980;
    static constexpr double kThumbnailSide = 200;
};

// Reads a photo project's media file; none when it does not decode as an image.
std::optional<PreparedPhoto> loadPreparedPhoto(const std::filesystem::path& url);

} // namespace tw
