/*
 * Converts between the program's images and Qt's by way of 8-bit sRGB codes. A bitmap is turned
 * upright before it is packed; an image still to be rendered goes through half floats when the
 * context can deliver them, and through a bitmap when it cannot. A null or failed conversion gives
 * an empty result, not an error.
 */
#include "UI/BitmapImageConversion.h"

#include "Platform/Image/PixelConversion.h"
#include "Rendering/LutLoader.h"
#include "UI/Core/ImageRedraw.h"
#include "UI/Core/RenderedImage.h"

#include <cstring>

namespace tw {

namespace {

// The source rows are packed, so row 2 of a picture 100 pixels wide starts at byte 800, while
// QImage decides where its own rows start; hence the copy row by row.
QImage fromCodes(const std::vector<std::uint8_t>& bytes, int width, int height, double scale) {
    QImage out(width, height, QImage::Format_RGBA8888);
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(out.scanLine(y), bytes.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    out.setDevicePixelRatio(scale);
    return out;
}

} // namespace

QImage qImage(const BitmapImage& image) {
    if (image.isNull()) return {};
    // Most pictures are stored upright already; turning them would only copy them.
    PixelBuffer turned;
    if (image.orientation != ImageOrientation::up) turned = uprightPixels(image);
    // Refers to the picture's own pixels or to `turned`, which is declared outside the branch so
    // that it outlives this reference.
    const PixelBuffer& upright = image.orientation == ImageOrientation::up ? *image.pixels : turned;
    const auto bytes = srgb8FromPixelBuffer(upright, 4);
    if (!bytes) return {};
    return fromCodes(*bytes, upright.width, upright.height, image.scale);
}

QImage renderedQImage(const Image& image, std::shared_ptr<RenderContext> context) {
    if (image.isNull() || image.size().isEmpty()) return {};
    if (!context) context = LutLoader::shared().sharedContext();
    HalfPixelBuffer halves;
    if (!context->renderHalves(image, halves)) {
        const auto rendered = makeBitmapImage(image, std::move(context));
        return rendered ? qImage(*rendered) : QImage();
    }
    const auto bytes = srgb8FromHalfPixelBuffer(halves, 4);
    if (!bytes) return {};
    // This route marks the result with a ratio of 1, so its logical size equals its pixel size.
    return fromCodes(*bytes, halves.width, halves.height, 1.0);
}

BitmapImage bitmapImage(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const InterleavedLayout layout{rgba.width(), rgba.height(), 4, static_cast<std::size_t>(rgba.bytesPerLine())};
    auto pixels = pixelBufferFromSRGB8({rgba.constBits(), static_cast<std::size_t>(rgba.sizeInBytes())}, layout);
    if (!pixels) return {};
    // Alpha is asked of the original image, because after the conversion to RGBA8888 even an
    // opaque picture reports an alpha channel.
    return BitmapImage::make(std::move(*pixels), image.devicePixelRatio(), ImageOrientation::up, image.hasAlphaChannel());
}

} // namespace tw
