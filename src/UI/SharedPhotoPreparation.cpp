#include "UI/SharedPhotoPreparation.h"

#include "Platform/Foundation/Localizer.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "UI/Core/ImageRedraw.h"
#include "Video/JPEGWriting.h"
#include "Video/TemporaryFolder.h"

#include <cmath>

namespace tw {

namespace {

FilterError shareError(const std::string& text) { return FilterError::raw(localized("share.error.title"), text); }

std::optional<std::filesystem::path> writeShareFile(const BitmapImage& image,
                                                    const std::optional<std::filesystem::path>& metadataSourceURL,
                                                    const AppPaths& paths) {
    const auto folder = makeTemporaryFolder(paths);
    if (!folder) return std::nullopt;
    const std::filesystem::path file = *folder / sharedPhotoFileName;
    if (writeJPEG(OrientedImage{image.pixels, 1}, metadataSourceURL, file, 0.95)) return file;
    removeContainingFolder(file, paths);
    return std::nullopt;
}

} // namespace

double sharedPhotoScale(std::size_t byteCount) {
    if (byteCount <= sharedPhotoByteLimit) return 1;
    return std::sqrt(static_cast<double>(sharedPhotoByteLimit) / static_cast<double>(byteCount));
}

FilterError genericShareError() { return FilterError::raw(localized("error.generic.title"), localized("error.generic.message")); }

std::expected<SharedPhoto, FilterError> prepareSharedPhoto(const BitmapImage& image,
                                                           const std::optional<std::filesystem::path>& metadataSourceURL,
                                                           const AppPaths& paths) {
    if (image.isNull()) return std::unexpected(shareError(localized("share.error.compress_failed")));
    BitmapImage prepared = redrawnInSRGB(image, sharedPhotoMaxDimension);
    std::size_t byteCount = 0;
    {
        // Only the size matters; the buffer goes before the next steps.
        const auto encoded = encodeJPEG(*prepared.pixels, JPEGEncodeOptions{1.0});
        if (!encoded) return std::unexpected(shareError(localized("share.error.compress_failed")));
        byteCount = encoded->size();
    }
    if (const double f = sharedPhotoScale(byteCount); f < 1) {
        const PointSize size = prepared.size();
        prepared = aspectFitted(prepared, size.width * f, size.height * f, prepared.scale);
    }
    if (prepared.orientation != ImageOrientation::up) {
        PixelBuffer upright = uprightPixels(prepared);
        if (upright.width <= 0 || upright.height <= 0)
            return std::unexpected(shareError(localized("share.error.orientation_failed")));
        prepared = BitmapImage::make(std::move(upright), prepared.scale, ImageOrientation::up, prepared.hasAlpha);
    }
    auto file = writeShareFile(prepared, metadataSourceURL, paths);
    return SharedPhoto{image, std::move(prepared), std::move(file)};
}

} // namespace tw
