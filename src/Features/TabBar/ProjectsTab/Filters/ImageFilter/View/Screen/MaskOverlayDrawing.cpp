#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"

#include "Rendering/Masks/GreyCanvas.h"
#include "Rendering/Masks/MaskPreviewImages.h"
#include "UI/KitColors.h"

#include <QPainter>
#include <QPainterPath>

#include <charconv>
#include <functional>
#include <cmath>
#include <numbers>

namespace tw {

namespace {

constexpr float kMaxFeather = 0.7f;
constexpr int kShapeRasterHeight = 200;
constexpr double kBrushRasterMaxHeight = 640;
const QColor kShadow(0, 0, 0, 153);
const QColor kHandleFill(0, 0, 0, 140);

QImage greyToQImage(const GreyImage& grey) {
    QImage image(grey.width, grey.height, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height; ++y)
        std::copy_n(grey.pixels.data() + static_cast<std::size_t>(y) * grey.width, grey.width, image.scanLine(y));
    return image;
}

GreyImage qImageToGrey(const QImage& image) {
    GreyImage grey(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), image.width(), grey.pixels.data() + static_cast<std::size_t>(y) * grey.width);
    return grey;
}

std::string shortest(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

QColor mainColor() {
    static const QColor main = assetColor(AssetColor::main);
    return main;
}

void withShadow(QPainter& painter, const std::function<void()>& draw) {
    // A soft shadow under the strokes: a wider translucent pass first.
    painter.save();
    QPen pen = painter.pen();
    pen.setColor(kShadow);
    pen.setWidthF(pen.widthF() + 2.5);
    painter.setPen(pen);
    draw();
    painter.restore();
    draw();
}

} // namespace

void MaskOverlayView::paintEvent(QPaintEvent*) {
    lastTint_.reset();
    if (!activeMask) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!occludedRects.empty()) {
        QPainterPath clip;
        clip.setFillRule(Qt::OddEvenFill);
        clip.addRect(rect());
        for (const QRectF& r : occludedRects) {
            if (r.isNull() || !r.intersects(rect())) continue;
            const double radius = std::min(r.width(), r.height()) / 2;
            clip.addRoundedRect(r, radius, radius);
        }
        painter.setClipPath(clip);
    }
    painter.translate(mediaRect.topLeft());
    if (!overlayVisible) return;
    if (isBrush()) drawBrush(painter, mediaRect.width(), mediaRect.height());
    else if (controller) drawShape(painter, mediaRect.width(), mediaRect.height());
}

void MaskOverlayView::tint(QPainter& painter, const QImage& coverage, double width, double height) {
    lastTint_ = coverage;
    QImage red(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < coverage.height(); ++y) {
        const uchar* in = coverage.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(red.scanLine(y));
        for (int x = 0; x < coverage.width(); ++x) {
            const int alpha = in[x] * 3 / 10;
            out[x] = qRgba(alpha, 0, 0, alpha);
        }
    }
    painter.drawImage(QRectF(0, 0, width, height), red);
}

void MaskOverlayView::drawShape(QPainter& painter, double width, double height) {
    const MaskGeometry& g = controller->geometry;
    const float fc = controller->feather;
    const float fm = activeMask->feather;
    const double aspect = width / std::max(height, 1.0);
    if (showRegion) {
        const int rw = std::max(static_cast<int>(width * kShapeRasterHeight / std::max(height, 1.0)), 8);
        if (const auto raster = shapeMaskPreviewImage(g.shape, activeMask->invert, rw, kShapeRasterHeight, g.centre,
                                                      g.halfSize, g.rotation, std::min(fc, kMaxFeather),
                                                      static_cast<float>(aspect)))
            tint(painter, greyToQImage(*raster), width, height);
    }
    painter.save();
    painter.translate(width * g.centre[0], height * g.centre[1]);
    painter.rotate(g.rotation * 180.0 / std::numbers::pi);
    const double gx = height * g.halfSize[0];
    const double gy = height * g.halfSize[1];
    const double ring = height * std::min(fm, kMaxFeather) * 0.5;
    const double reach = 2 * std::max(width, height);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(accent, 1.5));
    withShadow(painter, [&] {
        switch (g.shape) {
        case MaskShape::rectangle: painter.drawRect(QRectF(-gx, -gy, 2 * gx, 2 * gy)); break;
        case MaskShape::radial: painter.drawEllipse(QRectF(-gx, -gy, 2 * gx, 2 * gy)); break;
        case MaskShape::linear: painter.drawLine(QPointF(-reach, 0), QPointF(reach, 0)); break;
        }
    });
    QColor ringColour = mainColor();
    ringColour.setAlphaF(0.9f);
    QPen dashed(ringColour, 1);
    dashed.setDashPattern({4, 4});
    painter.setPen(dashed);
    switch (g.shape) {
    case MaskShape::rectangle: painter.drawRect(QRectF(-gx - ring, -gy - ring, 2 * (gx + ring), 2 * (gy + ring))); break;
    case MaskShape::radial: painter.drawEllipse(QRectF(-gx - ring, -gy - ring, 2 * (gx + ring), 2 * (gy + ring))); break;
    case MaskShape::linear: {
        const double band = height * fc * 0.5;
        painter.drawLine(QPointF(-reach, -band), QPointF(reach, -band));
        painter.drawLine(QPointF(-reach, band), QPointF(reach, band));
        break;
    }
    }
    painter.restore();

    for (const auto& [handle, at] : controller->handlePositions()) {
        const QPointF p(at.x, at.y);
        painter.save();
        painter.setPen(QPen(accent, 1.5));
        switch (handle) {
        case MaskHandle::resizeRight:
        case MaskHandle::resizeLeft:
        case MaskHandle::resizeTop:
        case MaskHandle::resizeBottom:
            painter.setBrush(Qt::white);
            withShadow(painter, [&] { painter.drawEllipse(p, 5.5, 5.5); });
            break;
        case MaskHandle::rotate:
            painter.setBrush(kHandleFill);
            withShadow(painter, [&] { painter.drawEllipse(p, 5.5, 5.5); });
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            painter.drawEllipse(p, 2, 2);
            break;
        case MaskHandle::feather:
            painter.setPen(QPen(mainColor(), 1.5));
            painter.setBrush(kHandleFill);
            painter.translate(p);
            painter.rotate(45);
            withShadow(painter, [&] { painter.drawRect(QRectF(-3.575, -3.575, 7.15, 7.15)); });
            break;
        case MaskHandle::body: break;
        }
        painter.restore();
    }
}

std::optional<QImage> MaskOverlayView::strokeRaster(const std::optional<QImage>& base, const BrushStrokes& strokes,
                                                    int rw, int rh, float aspect, float blur, int passes) const {
    GreyImage result = base ? qImageToGrey(base->scaled(rw, rh)) : GreyImage(rw, rh);
    for (const BrushStroke& s : strokes) {
        if (s.points.empty()) continue;
        // Each stroke is rasterised alone as coverage and merged: lightening
        // by the coverage paints, darkening by its complement erases.
        GreyCanvas canvas(rw, rh);
        const int n = blur >= 1 ? passes : 1;
        std::vector<GreyCanvas::Pass> rings;
        const float width0 = static_cast<float>(rh) * s.width;
        for (int i = 0; i < n; ++i)
            rings.push_back({std::max(width0, 1.0f) + 2 * blur * (1 - static_cast<float>(i) / static_cast<float>(n)),
                             static_cast<float>(i + 1) / static_cast<float>(n)});
        std::vector<Float2> at;
        at.reserve(s.points.size());
        for (const Float2& p : s.points)
            at.push_back({static_cast<float>(rw) * p[0] / aspect, p[1] * static_cast<float>(rh)});
        canvas.strokePath(at, rings, GreyCanvas::Blend::lighten);
        const auto& coverage = canvas.image().pixels;
        for (std::size_t i = 0; i < result.pixels.size(); ++i)
            result.pixels[i] = s.isEraser ? std::min(result.pixels[i], static_cast<std::uint8_t>(255 - coverage[i]))
                                          : std::max(result.pixels[i], coverage[i]);
    }
    return greyToQImage(result);
}

void MaskOverlayView::drawBrush(QPainter& painter, double width, double height) {
    if (width <= 1 || height <= 1) return;
    const double scale = std::min(kBrushRasterMaxHeight / height, 1.0);
    const int rh = std::max(static_cast<int>(height * scale), 8);
    const int rw = std::max(static_cast<int>(width * scale), 8);
    const float fm = activeMask->feather;
    const float blur = static_cast<float>(rh) * std::min(fm, kMaxFeather) * 0.3f;
    const float aspect = static_cast<float>(width / std::max(height, 1.0));
    const auto* strokes = std::get_if<BrushStrokes>(&activeMask->source);
    const std::size_t count = strokes ? strokes->size() : 0;
    const std::string key = activeMask->id.uuidString() + "|" + std::to_string(activeMask->brushRevision) + "|" +
                            std::to_string(count) + "|" + std::to_string(rw) + "x" + std::to_string(rh) + "|" +
                            shortest(blur);
    if (key != committedRasterKey_) {
        committedRasterKey_ = key;
        ++committedRasterBuilds_;
        committedRaster_ = count == 0 ? std::nullopt : strokeRaster(std::nullopt, *strokes, rw, rh, aspect, blur, 24);
    }
    std::optional<QImage> shown = committedRaster_;
    if (!stroke.empty()) {
        BrushStroke live{.points = {}, .width = brushWidth, .isEraser = brushSubtracts};
        for (const QPointF& p : stroke)
            live.points.push_back({static_cast<float>(p.x() / width * aspect), static_cast<float>(p.y() / height)});
        shown = strokeRaster(committedRaster_, {live}, rw, rh, aspect, blur, 8);
    }
    if (activeMask->invert) {
        if (!shown) return;
        const auto inverted = invertedMaskImage(qImageToGrey(*shown));
        if (!inverted) return;
        shown = greyToQImage(*inverted);
    }
    if (shown) tint(painter, *shown, width, height);
}

} // namespace tw
