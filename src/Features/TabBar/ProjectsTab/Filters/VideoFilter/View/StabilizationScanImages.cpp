#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanImages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// The links' colour; a dot goes from it towards white with its `white`.
constexpr int kRed = 170, kGreen = 255, kBlue = 45;

std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

} // namespace

QImage scanFrameImage(const StabilizationScanPicture& picture) {
    const auto w = static_cast<std::size_t>(std::max(picture.width, 0));
    const auto h = static_cast<std::size_t>(std::max(picture.height, 0));
    const auto cw = static_cast<std::size_t>(std::max(picture.chromaWidth, 0));
    const auto ch = static_cast<std::size_t>(std::max(picture.chromaHeight, 0));
    if (w == 0 || h == 0 || cw < (w + 1) / 2 || ch < (h + 1) / 2 || picture.luma.size() < w * h ||
        picture.chroma.size() < 2 * cw * ch)
        return {};
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* luma = picture.luma.data() + y * w;
        const std::uint8_t* chroma = picture.chroma.data() + (y / 2) * 2 * cw;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (std::size_t x = 0; x < w; ++x) {
            const double luminance = luma[x];
            const double cb = chroma[(x / 2) * 2] - 128.0;
            const double cr = chroma[(x / 2) * 2 + 1] - 128.0;
            out[x] = qRgb(channel(luminance + 1.5748 * cr), channel(luminance - 0.187324 * cb - 0.468124 * cr),
                          channel(luminance + 1.8556 * cb));
        }
    }
    return image;
}

QImage renderScanOverlay(const StabilizationScanDrawing& drawing, QSize pixels, double glow, double alpha) {
    if (pixels.width() < 1 || pixels.height() < 1 || drawing.size.width <= 0 || drawing.size.height <= 0) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scaleX = pixels.width() / drawing.size.width;
    painter.scale(scaleX, pixels.height() / drawing.size.height);

    // At least one picture pixel wide, at any overlay size.
    QPen pen;
    pen.setWidthF(std::max(pixels.width() / 800.0, 1.0) / scaleX);
    pen.setCapStyle(Qt::RoundCap);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    for (const auto& line : drawing.lines) {
        pen.setColor(QColor(kRed, kGreen, kBlue, channel(255 * std::clamp(alpha * line.alpha, 0.0, 1.0))));
        painter.setPen(pen);
        painter.drawLine(QPointF(line.fromX, line.fromY), QPointF(line.toX, line.toY));
    }

    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(Qt::NoPen);
    for (const auto& dot : drawing.dots) {
        const double a = std::clamp(alpha * dot.alpha, 0.0, 1.0);
        painter.setBrush(QColor(channel(kRed + 85 * dot.white), kGreen, channel(kBlue + 210 * dot.white), channel(255 * a)));
        const double r = (1 + glow) * dot.radius;
        painter.drawEllipse(QPointF(dot.x, dot.y), r, r);
    }
    return image;
}

} // namespace tw
