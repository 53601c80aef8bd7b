/*
 * Converts between the orientation enum and EXIF numbers through one table, indexed one way and
 * searched the other.
 */
#include "UI/Core/ImageOrientation.h"

#include <array>
#include <cstddef>

namespace tw {

namespace {

// Indexed by the enum's value, so the order must follow its declaration: left is index 2 and gives
// 8.
constexpr std::array<int, 8> kExif{1, 3, 8, 6, 2, 4, 5, 7};

} // namespace

int exifOrientation(ImageOrientation orientation) { return kExif[static_cast<std::size_t>(orientation)]; }

std::optional<ImageOrientation> imageOrientation(int exif) {
    for (std::size_t i = 0; i < kExif.size(); ++i)
        if (kExif[i] == exif) return static_cast<ImageOrientation>(i);
    return std::nullopt;
}

bool swapsSides(ImageOrientation orientation) { return exifOrientation(orientation) >= 5; }

} // namespace tw
