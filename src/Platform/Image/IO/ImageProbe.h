#pragma once

#include <expected>
#include <filesystem>

#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/IO/ImageFileType.h"
#include "Platform/Image/IO/ImageIOError.h"

namespace tw {

// What a file's header says, read without decoding pixels.
struct ImageProbe {
    int width = 0;  // as stored
    int height = 0; // as stored
    int orientation = 1; // EXIF 1...8; HEIC reports 1 with its size already upright (see DecodedImage)
    ImageFileType type = ImageFileType::unknown;

    // The size once the orientation is applied (5...8 swap the sides).
    ImageSize uprightSize() const
    {
        return orientation >= 5 && orientation <= 8 ? ImageSize {height, width} : ImageSize {width, height};
    }
};

std::expected<ImageProbe, ImageIOErrorInfo> probeImage(const std::filesystem::path& path);

} // namespace tw
