/*
 * Saves a photo to the library by one of two routes. The preferred one writes a temporary JPEG
 * with metadata and adds that file; if the folder or the file cannot be made, the photo is encoded
 * in memory and added without its source's metadata. Permission is checked before either, so a
 * refusal leaves no temporary file.
 */
#include "Video/ImageSaver.h"

#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Image/IO/Orientation.h"
#include "Video/JPEGWriting.h"
#include "Video/PhotoLibraryPermission.h"
#include "Video/TemporaryFolder.h"

namespace tw {

namespace {

constexpr double jpegQuality = 0.95;

} // namespace

std::string ImageSaverError::description() const {
    if (code == Code::libraryChangeFailed && libraryError) return libraryError->message;
    return "Photo library access denied";
}

std::expected<PhotoAsset, PhotoLibraryError> ImageSaver::saveWithoutFile(const OrientedImage& image) const {
    if (!image.pixels)
        return std::unexpected(PhotoLibraryError::make(PhotoLibraryErrorCode::writeFailed, {}, "The photo has no pixels"));
    // Nothing carries the orientation here, so the pixels are turned upright first.
    const PixelBuffer upright = applyExifOrientation(*image.pixels, image.orientation);
    auto bytes = encodeJPEG(upright, JPEGEncodeOptions{jpegQuality});
    // Encoding errors are reported as library errors, so both routes give `save` one error type to
    // wrap.
    if (!bytes) return std::unexpected(PhotoLibraryError::make(PhotoLibraryErrorCode::writeFailed, {}, bytes.error().message));
    return library_->createAsset(PhotoMediaType::image, *bytes, "Photo.jpg");
}

std::expected<PhotoAsset, ImageSaverError> ImageSaver::save(const OrientedImage& image,
                                                            const std::optional<std::filesystem::path>& sourceURL) const {
    if (!hasAddPermission(*library_)) return std::unexpected(ImageSaverError{ImageSaverError::Code::photoLibraryAccessDenied, {}});

    std::optional<std::filesystem::path> file;
    if (auto folder = makeTemporaryFolder(paths_)) {
        const auto photo = *folder / "Photo.jpg";
        if (writeJPEG(image, sourceURL, photo, jpegQuality)) file = photo;
        else removeContainingFolder(photo, paths_);
    }
    auto added = file ? library_->createAsset(PhotoMediaType::image, *file, true) : saveWithoutFile(image);
    // Must follow `createAsset`, which reads the file, and runs whether or not the library
    // accepted it.
    if (file) removeContainingFolder(*file, paths_);
    if (!added) return std::unexpected(ImageSaverError{ImageSaverError::Code::libraryChangeFailed, added.error()});
    return *added;
}

} // namespace tw
