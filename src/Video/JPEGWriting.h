#pragma once

#include "Video/OrientedImage.h"

#include <filesystem>
#include <optional>

namespace tw {

// Writes the image as a JPEG at `quality` (0...1) with its orientation. With a
// readable source image file, the source's Exif, GPS, IPTC and XMP metadata
// come along, set to the new orientation and pixel size. False, and no file
// left behind, when any step fails.
bool writeJPEG(const OrientedImage& image, const std::optional<std::filesystem::path>& sourceURL,
               const std::filesystem::path& destination, double quality);

} // namespace tw
