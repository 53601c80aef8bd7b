#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/BatchPhotoDecode.h"

#include "Platform/Image/IO/ImageDecoder.h"
#include "UI/Core/ImageRedraw.h"

namespace tw {

std::optional<DecodedBatchPhoto> decodeBatchPhoto(const std::filesystem::path& url) {
    auto decoded = decodeImage(url);
    if (!decoded || decoded->pixels.width <= 0 || decoded->pixels.height <= 0) return std::nullopt;
    // The decoder turns the pixels upright; the file's orientation is kept for the record.
    const ImageOrientation orientation = imageOrientation(decoded->orientation).value_or(ImageOrientation::up);
    BitmapImage prepared = BitmapImage::make(std::move(decoded->pixels), 1.0, ImageOrientation::up, decoded->hasAlpha);
    const BitmapImage original = downscaled(prepared, PreparedPhoto::kMaximumSide);
    const BitmapImage resized = aspectFitted(prepared, PreparedPhoto::kThumbnailSide, PreparedPhoto::kThumbnailSide);
    return DecodedBatchPhoto{std::move(prepared), PreparedPhoto{orientation, original.pixels, resized.pixels}};
}

} // namespace tw
