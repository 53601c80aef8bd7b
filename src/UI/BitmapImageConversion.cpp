#include "UI/BitmapImageConversion.h"

#include "Platform/Image/PixelConversion.h"
#include "UI/Core/ImageRedraw.h"

#include <cstring>

namespace tw {

QImage qImage(const BitmapImage& image) {
    if (image.isNull()) return {};
    // Most pictures are stored upright already; turning them would only copy them.
    PixelBuffer turned;
    if (image.orientation != ImageOrientation::up) turned = uprightPixels(image);
    const PixelBuffer& upright = image.orientation == ImageOrientation::up ? *image.pixels : turned;
    const auto bytes = srgb8FromPixelBuffer(upright, 4);
    if (!bytes) return {};
    QImage out(upright.width, upright.height, QImage::Format_RGBA8888);
    const auto rowBytes = static_cast<std::size_t>(upright.width) * 4;
    for (int y = 0; y < upright.height; ++y)
        std::memcpy(out.scanLine(y), bytes->data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    out.setDevicePixelRatio(image.scale);
    return out;
}

BitmapImage bitmapImage(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const InterleavedLayout layout{rgba.width(), rgba.height(), 4, static_cast<std::size_t>(rgba.bytesPerLine())};
    auto pixels = pixelBufferFromSRGB8({rgba.constBits(), static_cast<std::size_t>(rgba.sizeInBytes())}, layout);
    if (!pixels) return {};
    return BitmapImage::make(std::move(*pixels), image.devicePixelRatio(), ImageOrientation::up, image.hasAlphaChannel());
}

} // namespace tw
