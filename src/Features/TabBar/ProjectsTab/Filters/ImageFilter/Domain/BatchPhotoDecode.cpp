#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/BatchPhotoDecode.h"

#include "UI/Core/ImageRedraw.h"

namespace tw {

std::optional<DecodedBatchPhoto> decodeBatchPhoto(const std::filesystem::path& url) {
    // The same copy a photo opened from the grid gets, so a member shows the
    // same pixels however it was opened, and a 100 MP member is never decoded whole.
    auto copy = readEditingCopy(url);
    if (!copy) return std::nullopt;
    const BitmapImage& image = copy->image;
    const BitmapImage original = downscaled(image, PreparedPhoto::kMaximumSide);
    const BitmapImage resized = aspectFitted(image, PreparedPhoto::kThumbnailSide, PreparedPhoto::kThumbnailSide);
    return DecodedBatchPhoto{image, PreparedPhoto{copy->fileOrientation, original.pixels, resized.pixels}};
}

} // namespace tw
