#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PreparedPhoto.h"

#include "Platform/Image/IO/ImageDecoder.h"
#include "UI/Core/BitmapImage.h"
#include "UI/Core/ImageRedraw.h"

namespace tw {

std::optional<PreparedPhoto> loadPreparedPhoto(const std::filesystem::path& url) {
    auto decoded = decodeImage(url);
    if (!decoded) return std::nullopt;
    // The decoder has turned the pixels upright already; the orientation is kept for the record only.
    const ImageOrientation orientation = imageOrientation(decoded->orientation).value_or(ImageOrientation::up);
    const BitmapImage upright = BitmapImage::make(std::move(decoded->pixels), 1.0, ImageOrientation::up, decoded->hasAlpha);
    const BitmapImage original = downscaled(upright, PreparedPhoto::kMaximumSide);
    const BitmapImage resized = aspectFitted(original, PreparedPhoto::kThumbnailSide, PreparedPhoto::kThumbnailSide);
    return PreparedPhoto{orientation, original.pixels, resized.pixels};
}

std::optional<EditingCopy> readEditingCopy(const std::filesystem::path& url) {
    constexpr double side = PreparedPhoto::kMaximumSide;
    auto decoded = decodeImage(url, {.reducedDecodeFloor = static_cast<int>(side)});
    if (!decoded || decoded->pixels.width <= 0 || decoded->pixels.height <= 0) return std::nullopt;
    const ImageOrientation orientation = imageOrientation(decoded->orientation).value_or(ImageOrientation::up);
    const BitmapImage upright = BitmapImage::make(std::move(decoded->pixels), 1.0, ImageOrientation::up, decoded->hasAlpha);
    return EditingCopy{downscaled(upright, side), orientation};
}

} // namespace tw
