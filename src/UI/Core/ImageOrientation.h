#pragma once

#include <optional>

namespace tw {

// How a bitmap's stored pixels are to be shown, in the order photo files and
// the phone's image type list them.
enum class ImageOrientation { up, down, left, right, upMirrored, downMirrored, leftMirrored, rightMirrored };

// The EXIF / image-property orientation: up 1, down 3, left 8, right 6,
// upMirrored 2, downMirrored 4, leftMirrored 5, rightMirrored 7.
int exifOrientation(ImageOrientation orientation);
// The inverse; no value outside 1...8.
std::optional<ImageOrientation> imageOrientation(int exif);

// Whether showing the pixels upright swaps width and height.
bool swapsSides(ImageOrientation orientation);

} // namespace tw
