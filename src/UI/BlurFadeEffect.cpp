#include "UI/BlurFadeEffect.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {

namespace {

// Running-sum box blurs of premultiplied pixels, edges clamped. They run on
// the GUI thread for every frame of a screen's blurred arrival, so they walk
// memory in rows and divide through a table: reading through scanLine() per
// pixel, columns a pixel at a time, took a 1440 x 900 window over 100 ms a frame.

// n / window for every sum a window of 8-bit values can reach.
std::vector<int> quotients(int window) {
    std::vector<int> q(static_cast<std::size_t>(255 * window + 1));
    for (std::size_t i = 0; i < q.size(); ++i) q[i] = static_cast<int>(i) / window;
    return q;
}

// Along each row, read from a copy of the row so the window sees what it held before.
void boxRows(QImage& image, int radius, const std::vector<int>& q) {
    const int length = image.width();
    std::vector<QRgb> line(static_cast<std::size_t>(length));
    for (int y = 0; y < image.height(); ++y) {
        auto* const row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy_n(row, length, line.begin());
        auto px = [&](int i) { return line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))]; };
        int a = 0, r = 0, g = 0, b = 0;
        for (int i = -radius; i <= radius; ++i) {
            const QRgb p = px(i);
            a += qAlpha(p), r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            row[i] = qRgba(q[static_cast<std::size_t>(r)], q[static_cast<std::size_t>(g)], q[static_cast<std::size_t>(b)],
                           q[static_cast<std::size_t>(a)]);
            const QRgb in = px(i + radius + 1), out = px(i - radius);
            a += qAlpha(in) - qAlpha(out), r += qRed(in) - qRed(out), g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
        }
    }
}

// Down the columns a whole row at a time: a running sum per column and channel, read from a copy.
void boxColumns(QImage& image, int radius, const std::vector<int>& q) {
    const int width = image.width(), height = image.height();
    const QImage source = image.copy();
    auto sourceRow = [&](int y) { return reinterpret_cast<const QRgb*>(source.constScanLine(std::clamp(y, 0, height - 1))); };
    std::vector<int> sums(static_cast<std::size_t>(width) * 4, 0);
    for (int i = -radius; i <= radius; ++i) {
        const QRgb* row = sourceRow(i);
        for (int x = 0; x < width; ++x) {
            int* s = &sums[static_cast<std::size_t>(x) * 4];
            s[0] += qAlpha(row[x]), s[1] += qRed(row[x]), s[2] += qGreen(row[x]), s[3] += qBlue(row[x]);
        }
    }
    for (int y = 0; y < height; ++y) {
        auto* const row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const QRgb* in = sourceRow(y + radius + 1);
        const QRgb* out = sourceRow(y - radius);
        for (int x = 0; x < width; ++x) {
            int* s = &sums[static_cast<std::size_t>(x) * 4];
            row[x] = qRgba(q[static_cast<std::size_t>(s[1])], q[static_cast<std::size_t>(s[2])],
                           q[static_cast<std::size_t>(s[3])], q[static_cast<std::size_t>(s[0])]);
            s[0] += qAlpha(in[x]) - qAlpha(out[x]), s[1] += qRed(in[x]) - qRed(out[x]);
            s[2] += qGreen(in[x]) - qGreen(out[x]), s[3] += qBlue(in[x]) - qBlue(out[x]);
        }
    }
}

// Three box passes each way come close to a Gaussian whose standard
// deviation is about half the radius, as blurs are usually specified.
QImage blurred(const QPixmap& source, double radius) {
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int box = std::max(1, static_cast<int>(std::lround(radius * source.devicePixelRatio() / 3.0)));
    const std::vector<int> q = quotients(2 * box + 1);
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(image, box, q);
        boxColumns(image, box, q);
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
