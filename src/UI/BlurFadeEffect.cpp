#include "UI/BlurFadeEffect.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {

namespace {

// One pass of a running-sum box blur along rows (or columns) of
// premultiplied pixels, edges clamped.
void boxPass(QImage& image, int radius, bool horizontal) {
    const int length = horizontal ? image.width() : image.height();
    const int lines = horizontal ? image.height() : image.width();
    const int window = 2 * radius + 1;
    std::vector<QRgb> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i] : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(i);
        auto px = [&](int i) { return line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))]; };
        int a = 0, r = 0, g = 0, b = 0;
        for (int i = -radius; i <= radius; ++i) {
            const QRgb p = px(i);
            a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            at(i) = qRgba(r / window, g / window, b / window, a / window);
            const QRgb in = px(i + radius + 1), out = px(i - radius);
            a += qAlpha(in) - qAlpha(out), r += qRed(in) - qRed(out), g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
        }
    }
}

// Three box passes each way come close to a Gaussian whose standard
// deviation is about half the radius, as blurs are usually specified.
QImage blurred(const QPixmap& source, double radius) {
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int box = std::max(1, static_cast<int>(std::lround(radius * source.devicePixelRatio() / 3.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, box, true);
        boxPass(image, box, false);
    }
    return image;
}

} // namespace

BlurFadeEffect::BlurFadeEffect(QObject* parent) : QGraphicsEffect(parent) {}

void BlurFadeEffect::setBlurRadius(double radius) {
    if (radius == blurRadius_) return;
    blurRadius_ = radius;
    updateBoundingRect();
    update();
}

void BlurFadeEffect::setOpacity(double opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

QRectF BlurFadeEffect::boundingRectFor(const QRectF& rect) const {
    return rect.adjusted(-blurRadius_, -blurRadius_, blurRadius_, blurRadius_);
}

void BlurFadeEffect::draw(QPainter* painter) {
    if (opacity_ <= 0) return;
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);
    if (blurRadius_ <= 0) {
        drawSource(painter);
        painter->restore();
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    painter->drawImage(offset, blurred(source, blurRadius_));
    painter->restore();
}

} // namespace tw
