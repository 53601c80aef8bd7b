#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PreparedPhoto.h"

#include "Platform/Image/IO/ImageDecoder.h"
#include "UI/Core/BitmapImage.h"
#include "UI/Core/ImageRedraw.h"

#include <algorithm>
#include <vector>

namespace tw {

std::optional<PreparedPhoto> loadPreparedPhoto(const std::filesystem::path& url) {
    // Both stills are at most the editing copy's size, so the photo is read as
    // the editor reads it, never whole.
    auto copy = readEditingCopy(url);
    if (!copy) return std::nullopt;
    const BitmapImage resized = aspectFitted(copy->image, PreparedPhoto::kThumbnailSide, PreparedPhoto::kThumbnailSide);
    return PreparedPhoto{copy->fileOrientation, copy->image.pixels, resized.pixels};
}

namespace {

constexpr double kSide = PreparedPhoto::kMaximumSide;
constexpr ImageDecodeOptions kCopyDecode{.reducedDecodeFloor = static_cast<int>(kSide)};

std::optional<EditingCopy> editingCopy(std::expected<DecodedRows, ImageIOErrorInfo> rows) {
    constexpr double side = kSide;
    const ImageDecodeOptions& options = kCopyDecode;
    if (!rows || rows->width() <= 0 || rows->height() <= 0) return std::nullopt;
    // An opaque photo stored upright and larger than the copy is resampled as its rows are
    // turned into floats: a 24 MP photo that JPEG's DCT cannot reduce (a PNG, a
    // TIFF, a HEIC) is 384 MB in float, which the copy never needs whole.
    const bool stored = rows->orientation() < 2 || rows->orientation() > 8;
    if (stored && rows->isOpaque() && std::max(rows->width(), rows->height()) > side) {
        const DecodedRows& source = *rows;
        const auto rowOf = [&source](int y) {
            thread_local std::vector<float> row;
            row.resize(static_cast<std::size_t>(source.width()) * 4);
            source.convertRow(y, row.data());
            return static_cast<const float*>(row.data());
        };
        const ImageOrientation orientation = imageOrientation(source.orientation()).value_or(ImageOrientation::up);
        return EditingCopy{downscaledFromRows(source.width(), source.height(), rowOf, side, source.hasAlpha()),
                           orientation};
    }
    auto decoded = std::move(*rows).decoded(options);
    if (decoded.pixels.width <= 0 || decoded.pixels.height <= 0) return std::nullopt;
    const ImageOrientation orientation = imageOrientation(decoded.orientation).value_or(ImageOrientation::up);
    const BitmapImage upright = BitmapImage::make(std::move(decoded.pixels), 1.0, ImageOrientation::up, decoded.hasAlpha);
    return EditingCopy{downscaled(upright, side), orientation};
}

} // namespace

std::optional<EditingCopy> readEditingCopy(const std::filesystem::path& url) {
    return editingCopy(decodeImageRows(url, kCopyDecode));
}

std::optional<EditingCopy> readEditingCopy(std::span<const std::uint8_t> bytes) {
    return editingCopy(decodeImageRows(bytes, kCopyDecode));
}

} // namespace tw
