#include "UI/PlayerFrameImage.h"

#include <cstring>

namespace tw {

QImage frameImage(const MediaPixelBuffer& pixels) {
    if (pixels.format != MediaPixelFormat::bgra8 || pixels.isEmpty()) return {};
    QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(image.scanLine(y), pixels.row(0, y), static_cast<std::size_t>(pixels.width) * 4);
    return image;
}

QImage frameImage(std::shared_ptr<const MediaPixelBuffer> pixels) {
    if (!pixels || pixels->format != MediaPixelFormat::bgra8 || pixels->isEmpty()) return {};
    const MediaPixelBuffer& frame = *pixels;
    auto* keeper = new std::shared_ptr<const MediaPixelBuffer>(std::move(pixels));
    // Read-only bytes: anything that writes to the image detaches it first.
    return QImage(
        frame.row(0, 0), frame.width, frame.height, static_cast<qsizetype>(frame.strides[0]), QImage::Format_ARGB32,
        [](void* kept) { delete static_cast<std::shared_ptr<const MediaPixelBuffer>*>(kept); }, keeper);
}

std::optional<QImage> takeNewFrame(PlayerItemVideoOutput& output) {
    const MediaTime now = output.currentItemTime();
    if (!now.isValid() || !output.hasNewPixelBuffer(now)) return std::nullopt;
    const auto picture = output.copyPixelBuffer(now);
    if (!picture || !picture->pixels) return std::nullopt;
    return frameImage(picture->pixels);
}

} // namespace tw
