#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PreparedPhoto.h"

#include "Platform/Image/IO/ImageDecoder.h"
#include "UI/Core/BitmapImage.h"
#include "UI/Core/ImageRedraw.h"

namespace tw {

std::optional<PreparedPhoto> loadPreparedPhoto(const std::filesystem::path& url) {
    // Both stills are at most the editing copy's size, so the photo is read as
    // the editor reads it, never whole.
    auto copy = readEditingCopy(url);
    if (!copy) return std::nullopt;
    const BitmapImage resized = aspectFitted(copy->image, PreparedPhoto::kThumbnailSide, PreparedPhoto::kThumbnailSide);
    return PreparedPhoto{copy->fileOrientation, copy->image.pixels, resized.pixels};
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
