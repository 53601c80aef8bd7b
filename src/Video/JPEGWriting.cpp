/*
 * Encodes the pixels first and then adds metadata to the finished file, deleting it if that second
 * step fails.
 */
#include "Video/JPEGWriting.h"

#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Image/IO/PhotoMetadata.h"

namespace tw {

bool writeJPEG(const OrientedImage& image, const std::optional<std::filesystem::path>& sourceURL,
               const std::filesystem::path& destination, double quality) {
    if (!image.pixels) return false;
    const PixelBuffer& pixels = *image.pixels;
    // The encoder needs four values per pixel, so a buffer of any other length is refused before a
    // file is created.
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != pixels.pixelCount() * 4) return false;
    if (!writeJPEG(destination, pixels, JPEGEncodeOptions{quality})) return false;
    // Values outside 1 to 8 are not Exif orientations and become 1, upright.
    const int orientation = image.orientation >= 1 && image.orientation <= 8 ? image.orientation : 1;
    std::error_code ec;
    // The error code form reports a bad path without throwing; such a source only means that the
    // orientation is written alone.
    const bool hasSource = sourceURL && std::filesystem::is_regular_file(*sourceURL, ec) && readPhotoMetadata(*sourceURL);
    const bool tagged = hasSource
                            ? copyPhotoMetadata(*sourceURL, destination, {orientation, pixels.width, pixels.height}).has_value()
                            : writeOrientationMetadata(destination, orientation).has_value();
    if (!tagged) std::filesystem::remove(destination, ec);
    return tagged;
}

} // namespace tw
