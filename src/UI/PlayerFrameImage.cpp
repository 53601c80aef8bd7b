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

std::optional<QImage> takeNewFrame(PlayerItemVideoOutput& output) {
    const MediaTime now = output.currentItemTime();
    if (!now.isValid() || !output.hasNewPixelBuffer(now)) return std::nullopt;
    const auto picture = output.copyPixelBuffer(now);
    if (!picture || !picture->pixels) return std::nullopt;
    return frameImage(*picture->pixels);
}

} // namespace tw
