#pragma once

#include <filesystem>
#include <string>

namespace tw {

enum class PhotoMediaType { image, video };

// One picture or movie of the library.
struct PhotoAsset {
    // Opaque to callers; stable while the file keeps its name.
    std::string localIdentifier;
    PhotoMediaType mediaType = PhotoMediaType::image;
    std::filesystem::path file;

    friend bool operator==(const PhotoAsset&, const PhotoAsset&) = default;
};

} // namespace tw
