#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace tw {

// The EXIF orientation (1...8) of an image in memory; 1 when absent or out of range.
int readExifOrientation(std::span<const std::uint8_t> bytes);

struct HeaderMetadata {
    int width = 0;
    int height = 0;
    int orientation = 1;
};

// Pixel size and orientation from a JPEG, PNG or TIFF file's header, read through
// Exiv2, which touches only the metadata blocks of the file.
std::optional<HeaderMetadata> readHeaderMetadata(const std::filesystem::path& path);

} // namespace tw
