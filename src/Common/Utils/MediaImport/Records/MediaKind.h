#pragma once

#include "Platform/Foundation/UniformType.h"

#include <optional>
#include <string_view>

namespace tw {

struct MediaKind {
    UniformType type;
    bool isVideo = false;
};

// The type of a file-name extension (any letter case) when it is a movie or
// an image; none for documents, audio, archives and the empty extension.
std::optional<MediaKind> mediaKind(std::string_view fileExtension);

} // namespace tw
