#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoDetail.h"

#include "Platform/Image/IO/ImageDecoder.h"
#include "Platform/Image/IO/ImageProbe.h"

#include <algorithm>

namespace tw {

std::optional<BitmapImage> readPhotoDetail(const std::filesystem::path& file, int side, int heldSide) {
    if (side <= heldSide) return std::nullopt;
    const auto probe = probeImage(file);
    if (!probe) return std::nullopt;
    const ImageSize stored = probe->uprightSize();
    if (std::max(stored.width, stored.height) <= heldSide) return std::nullopt;
    auto decoded = decodeImage(file, {.maxPixelSize = side});
    if (!decoded || decoded->pixels.width <= 0 || decoded->pixels.height <= 0) return std::nullopt;
    return BitmapImage::make(std::move(decoded->pixels), 1.0, ImageOrientation::up, decoded->hasAlpha);
}

} // namespace tw
