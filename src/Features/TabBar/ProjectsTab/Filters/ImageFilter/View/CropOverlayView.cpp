#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"

#include "Platform/Foundation/Localizer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace tw {

namespace {

constexpr std::array<double, 2> kThirds{1.0 / 3, 2.0 / 3};
constexpr std::array<double, 6> kNinths{1.0 / 9, 2.0 / 9, 4.0 / 9, 5.0 / 9, 7.0 / 9, 8.0 / 9};

QRectF toQt(const Rect2D& r) { return {r.x, r.y, r.width, r.height}; }
Point2D overlayPoint(QPointF p) { return {p.x(), p.y()}; }

void strokeSegments(QPainter& painter, const std::vector<crop_overlay::Segment>& segments, const QColor& colour,
                    double width) {
    painter.setPen(QPen(colour, width));
    for (const auto& s : segments) painter.drawLine(QPointF(s.from.x, s.from.y), QPointF(s.to.x, s.to.y));
}

} // namespace

CropOverlayView::CropOverlayView(QWidget* parent) : QWidget(parent), reelGuidesView_(new ReelGuidesView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    hide();
}

Rect2D CropOverlayView::layoutHandles() const { return crop_overlay::cropBox(geometry, crop, mediaRect); }

std::optional<CropOverlayView::Handle> CropOverlayView::handle(Point2D at) const {
    return crop_overlay::handleAt(layoutHandles(), at);
}

Rect2D CropOverlayView::dragRect(const Handle& h, double dx, double dy) const {
    return crop_overlay::dragRect(h, startDisplayedRect, dx, dy, crop_overlay::aspectFactor(geometry, crop));
}

void CropOverlayView::redraw() {
    if (!isActive) {
        if (!drawn_) return;
        drawn_.reset();
        reelGuidesView_->hide();
        ++drawingUpdates_;
        update();
        return;
    }
    const Rect2D box = layoutHandles();
    const bool guides = crop.aspect == CropAspect::reel && crop.showsGuides;
    const DrawnState next{box, mediaRect, showsFineGrid, activeHandle.has_value(), guides};
    if (drawn_ == next) return;
    drawn_ = next;
    ++drawingUpdates_;
    reelGuidesView_->setVisible(guides);
    const QRect frame = toQt(box).toAlignedRect();
    if (guides && reelGuidesView_->geometry() != frame) reelGuidesView_->setGeometry(frame);
    update();
}

void CropOverlayView::dragBegan(Point2D at) {
    if (!geometry) return;
    const std::optional<Handle> h = handle(at);
    if (!h) return;
    activeHandle = h;
    touchStart = at;
    startDisplayedRect = geometry->state.displayRect(crop.rect);
    lastStoredRect = crop.rect;
    if (onSelectionTick) onSelectionTick();
    if (onEditingChanged) onEditingChanged(true);
    redraw();
}

void CropOverlayView::dragMoved(Point2D at) {
    if (!activeHandle || !geometry || !(mediaRect.width > 0) || !(mediaRect.height > 0)) return;
    const double dx = (at.x - touchStart.x) / mediaRect.width;
    const double dy = (at.y - touchStart.y) / mediaRect.height;
    const Rect2D next = crop_overlay::movedRect(*activeHandle, *geometry, startDisplayedRect, lastStoredRect, dx, dy,
                                                crop_overlay::aspectFactor(geometry, crop));
    lastStoredRect = next;
    crop.rect = next;
    if (onRectChanged) onRectChanged(next);
    redraw();
}

void CropOverlayView::dragEnded() {
    if (!activeHandle) return;
    activeHandle.reset();
    if (onEditingChanged) onEditingChanged(false);
    redraw();
}

void CropOverlayView::mousePressEvent(QMouseEvent* event) {
    // Presses outside every grab zone belong to the views below.
    if (!isActive || isHidden() || !handle(overlayPoint(event->position()))) {
        event->ignore();
        return;
    }
    dragBegan(overlayPoint(event->position()));
}

void CropOverlayView::mouseMoveEvent(QMouseEvent* event) {
    if (!activeHandle) {
        event->ignore();
        return;
    }
    dragMoved(overlayPoint(event->position()));
}

void CropOverlayView::mouseReleaseEvent(QMouseEvent* event) {
    if (!activeHandle) {
        event->ignore();
        return;
    }
    dragEnded();
}

void CropOverlayView::paintEvent(QPaintEvent*) {
    if (!drawn_) return;
    QPainter painter(this);
    const Rect2D& box = drawn_->box;
    QPainterPath dim;
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(toQt(drawn_->mediaRect));
    dim.addRect(toQt(box));
    painter.fillPath(dim, QColor::fromRgbF(0, 0, 0, 0.55));
    if (drawn_->showsFineGrid)
        strokeSegments(painter, crop_overlay::gridSegments(box, kNinths), QColor::fromRgbF(1, 1, 1, 0.2), 0.5);
    const double gridAlpha = drawn_->isDragging || drawn_->showsFineGrid ? 0.6 : 0.4;
    strokeSegments(painter, crop_overlay::gridSegments(box, kThirds), QColor::fromRgbF(1, 1, 1, gridAlpha), 0.75);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.92), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(toQt(box));
    painter.setPen(Qt::NoPen);
    // A faint dark outline stands in for the handles' shadow.
    for (const Rect2D& bar : crop_overlay::handleBars(box))
        painter.fillRect(toQt(bar).adjusted(-0.5, -0.5, 0.5, 0.5), QColor::fromRgbF(0, 0, 0, 0.25));
    for (const Rect2D& bar : crop_overlay::handleBars(box)) painter.fillRect(toQt(bar), Qt::white);
}

ReelGuidesView::ReelGuidesView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

void ReelGuidesView::paintEvent(QPaintEvent*) {
    const Rect2D bounds{0, 0, static_cast<double>(width()), static_cast<double>(height())};
    const crop_overlay::ReelGuideLayout layout = crop_overlay::reelGuideLayout(bounds);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(toQt(layout.topBand), QColor::fromRgbF(0, 0, 0, 0.35));
    painter.fillRect(toQt(layout.bottomBand), QColor::fromRgbF(0, 0, 0, 0.35));
    painter.fillRect(toQt(layout.leftBand), QColor::fromRgbF(0, 0, 0, 0.22));
    painter.fillRect(toQt(layout.rightBand), QColor::fromRgbF(0, 0, 0, 0.22));
    QPen dashed(QColor::fromRgbF(1, 1, 1, 0.65), 1);
    dashed.setDashPattern({4, 4});
    painter.setPen(dashed);
    painter.drawRect(toQt(layout.safeArea));

    QFont font("ClashDisplay-Regular");
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.65));
    const QString label = QString::fromStdString(localized("edit.crop.instagram_ui"));
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(label);
    const double textHeight = metrics.height();
    const double x = bounds.centre().x - textWidth / 2;
    painter.drawText(QRectF(x, layout.topLabelCentreY - textHeight / 2, textWidth, textHeight), label);
    painter.drawText(QRectF(x, layout.bottomLabelTop, textWidth, textHeight), label);

    // The action symbols as plain rounded marks: the desktop has no system symbol set.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.6));
    for (double top : layout.symbolTops) painter.drawEllipse(QRectF(layout.symbolCentreX - 5.5, top, 11, 11));
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.4));
    for (const Rect2D& line : layout.captionLines) painter.drawRoundedRect(toQt(line), 2.5, 2.5);
}

} // namespace tw
