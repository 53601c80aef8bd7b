#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBarView.h"

#include "Platform/Foundation/Localizer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

const QColor& idleColor() {
    static const QColor color = QColor::fromRgbF(109 / 255.0, 109 / 255.0, 111 / 255.0, 1);
    return color;
}
const QColor& frameColor() {
    static const QColor color(Qt::white);
    return color;
}
const QColor& chevronDarkColor() {
    static const QColor color = QColor::fromRgbF(0.12, 0.12, 0.12, 1);
    return color;
}

constexpr double kHandle = TrimBarGeometry::handleWidth;
constexpr double kHeight = TrimBarGeometry::barHeight;
constexpr double kTileTop = TrimBarGeometry::tileTop;
constexpr double kTileHeight = TrimBarGeometry::tileHeight;
// A playhead touch must travel this far before it scrubs.
constexpr double kArmDistance = 4;
constexpr double kHoldRestartDistance = 0.5;
constexpr double kNudgeStep = 0.1;

// Rounded on one side only: the handle's outer corners.
QPainterPath handlePath(const QRectF& r, bool roundLeft) {
    QPainterPath path;
    constexpr double radius = 4;
    const QRectF rounded = roundLeft ? r.adjusted(0, 0, radius, 0) : r.adjusted(-radius, 0, 0, 0);
    path.addRoundedRect(rounded, radius, radius);
    QPainterPath clip;
    clip.addRect(r);
    return path.intersected(clip);
}

void drawChevron(QPainter& p, const QRectF& handle, bool pointsLeft, const QColor& color) {
    const double mx = handle.center().x();
    const double my = handle.center().y();
    const double dx = pointsLeft ? 1.4 : -1.4;
    QPainterPath path;
    path.moveTo(mx + dx, my - 8);
    path.lineTo(mx - dx, my);
    path.lineTo(mx + dx, my + 8);
    p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

} // namespace

TrimBarView::TrimBarView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), scheduler_(std::move(scheduler)) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(false);
}

QSize TrimBarView::sizeHint() const { return {361 + 2 * touchSlack, static_cast<int>(kHeight)}; }

double TrimBarView::barWidth() const { return std::max(width() - 2.0 * touchSlack, 0.0); }

MediaSize TrimBarView::tilePixelSize() const {
    const QWindow* shown = window() ? window()->windowHandle() : nullptr;
    const double scale = shown ? shown->devicePixelRatio() : 3.0;
    return geometry().tilePixelSize(tileAspect, scale);
}

void TrimBarView::prepareTileViews() {
    const int count = tileCount();
    if (static_cast<int>(tiles_.size()) == count) return;
    tiles_.assign(static_cast<std::size_t>(count), QImage());
    update();
}

void TrimBarView::setTile(const QImage& image, int index) {
    if (index < 0 || index >= static_cast<int>(tiles_.size())) return;
    tiles_[static_cast<std::size_t>(index)] = image;
    update();
}

void TrimBarView::refresh() {
    if (!zoomed_) window_ = TrimWindow::wholeClip(model.duration);
    update();
}

void TrimBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refresh();
}

void TrimBarView::paintEvent(QPaintEvent*) {
    if (!zoomed_) window_ = TrimWindow::wholeClip(model.duration);
    const TrimBarGeometry g = geometry();
    const double area = g.tileAreaWidth();
    const double left = g.x(model.keptStart);
    const double right = g.x(model.keptEnd);
    const bool untrimmed = model.isUntrimmed();

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(touchSlack, 0);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0, 0, barWidth(), kHeight), 6, 6);
    p.setClipPath(bar);
    p.fillPath(bar, idleColor());

    // Tiles are rounded up to whole points so no hairline gaps show between them.
    const double tileWidth = area / std::max<std::size_t>(tiles_.size(), 1);
    p.save();
    p.setClipRect(QRectF(kHandle, kTileTop, area, kTileHeight), Qt::IntersectClip);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (tiles_[i].isNull()) continue;
        const QRectF target(kHandle + tileWidth * static_cast<double>(i), kTileTop, std::ceil(tileWidth), kTileHeight);
        // Aspect fill: the picture's middle, cut to the tile's shape.
        const QImage& image = tiles_[i];
        const double scale = std::max(target.width() / image.width(), target.height() / image.height());
        const QSizeF shown(target.width() / scale, target.height() / scale);
        const QRectF source((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2, shown.width(),
                            shown.height());
        p.drawImage(target, image, source);
    }
    p.restore();

    if (!untrimmed) {
        const QColor dim(0, 0, 0, static_cast<int>(0.6 * 255));
        p.fillRect(QRectF(kHandle, kTileTop, std::max(left - 2 * kHandle, 0.0), kTileHeight), dim);
        const double rightDim = std::min(right + kHandle, area + kHandle);
        p.fillRect(QRectF(rightDim, kTileTop, std::max(area + kHandle - rightDim, 0.0), kTileHeight), dim);
        p.fillRect(QRectF(left - 1, 0, right - left + 2, 2.5), frameColor());
        p.fillRect(QRectF(left - 1, 41.5, right - left + 2, 2.5), frameColor());
    }
    const QColor handleColor = untrimmed ? idleColor() : frameColor();
    const QColor chevronColor = untrimmed ? QColor(Qt::white) : chevronDarkColor();
    const QRectF startHandle(left - kHandle, 0, kHandle, kHeight);
    const QRectF endHandle(right, 0, kHandle, kHeight);
    p.fillPath(handlePath(startHandle, true), handleColor);
    p.fillPath(handlePath(endHandle, false), handleColor);
    drawChevron(p, startHandle, true, chevronColor);
    drawChevron(p, endHandle, false, chevronColor);

    const bool handleDragged = target_ == TrimDragTarget::start || target_ == TrimDragTarget::end;
    if (model.showsPlayhead && !handleDragged) {
        const double px = g.x(model.shownPlayhead());
        const QRectF line(px - 1.5, 1, 3, 42);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, static_cast<int>(0.3 * 255)));
        p.drawRoundedRect(line.adjusted(-0.5, -0.5, 0.5, 0.5), 1.5, 1.5);
        p.setPen(QPen(QColor::fromRgbF(0.47, 0.47, 0.47, 1), 0.6));
        p.setBrush(Qt::white);
        p.drawRoundedRect(line, 1.5, 1.5);
    }
}

double TrimBarView::barX(const QMouseEvent* event) const { return event->position().x() - touchSlack; }

void TrimBarView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    touchBegan(barX(event));
}

void TrimBarView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    touchMoved(barX(event));
}

void TrimBarView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    touchEnded(barX(event), true);
}

void TrimBarView::touchBegan(double x) {
    touchDownX_ = x;
    const TrimDragTarget grabbed = geometry().grab(x, model);
    target_ = grabbed;
    const TrimBarGeometry g = geometry();
    grabOffset_ = grabbed == TrimDragTarget::start ? x - g.x(model.keptStart)
                  : grabbed == TrimDragTarget::end ? x - g.x(model.keptEnd)
                                                   : 0;
    playheadArmed_ = false;
    clamp_.reset();
    if (grabbed != TrimDragTarget::playhead) {
        if (onDragChanged) onDragChanged(grabbed);
        restartHoldTimer();
    }
    lastPanX_ = x;
}

void TrimBarView::touchMoved(double x) {
    if (!target_) return;
    if (target_ == TrimDragTarget::playhead && !playheadArmed_) {
        if (std::abs(x - touchDownX_) <= kArmDistance) {
            lastPanX_ = x;
            return;
        }
        playheadArmed_ = true;
        if (onDragChanged) onDragChanged(TrimDragTarget::playhead);
    }
    if (std::abs(x - lastPanX_) > kHoldRestartDistance) restartHoldTimer();
    drag(x);
    lastPanX_ = x;
}

void TrimBarView::touchEnded(double x, bool completed) {
    const bool handle = target_ == TrimDragTarget::start || target_ == TrimDragTarget::end;
    if (completed && (handle || (target_ == TrimDragTarget::playhead && playheadArmed_))) drag(x);
    ++holdGeneration_;
    const bool hadTarget = target_.has_value();
    const bool tap = target_ == TrimDragTarget::playhead && !playheadArmed_;
    target_.reset();
    playheadArmed_ = false;
    if (zoomed_) setZoomed(false, 0, 0);
    if (hadTarget && !tap && onDragChanged) onDragChanged(std::nullopt);
    update();
    lastPanX_ = x;
}

void TrimBarView::drag(double x) {
    if (!target_) return;
    const double t = geometry().time(x, grabOffset_);
    if (*target_ == TrimDragTarget::playhead) {
        if (onPlayheadMoved) onPlayheadMoved(t);
        return;
    }
    if (onHandleMoved) onHandleMoved(*target_, t);
    // The owner has written the clamped time back by now.
    if (clamp_.update(t, heldTime()) && onSelectionFeedback) onSelectionFeedback();
}

double TrimBarView::heldTime() const { return target_ == TrimDragTarget::start ? model.keptStart : model.keptEnd; }

void TrimBarView::restartHoldTimer() {
    const int generation = ++holdGeneration_;
    const bool handle = target_ == TrimDragTarget::start || target_ == TrimDragTarget::end;
    if (!handle || zoomed_) return;
    QPointer<TrimBarView> self(this);
    scheduler_->schedule(holdToZoom, this, [self, generation] {
        if (self && self->holdGeneration_ == generation) self->holdFired();
    });
}

void TrimBarView::holdFired() {
    if (target_ != TrimDragTarget::start && target_ != TrimDragTarget::end) return;
    const double t = heldTime();
    setZoomed(true, t, geometry().x(t));
}

void TrimBarView::setZoomed(bool zoomed, double t, double x) {
    if (zoomed == zoomed_) return;
    if (model.duration > TrimBarGeometry::shortestZoomableClip) {
        zoomed_ = zoomed;
        if (zoomed) {
            window_ = geometry().zoomWindow(t, x, model.duration);
            if (onSelectionFeedback) onSelectionFeedback();
        } else {
            window_ = TrimWindow::wholeClip(model.duration);
        }
    } else {
        if (zoomed) return;
        zoomed_ = false;
        window_ = TrimWindow::wholeClip(model.duration);
    }
    // The grabbed handle stays under the finger in the new window.
    if (target_ == TrimDragTarget::start || target_ == TrimDragTarget::end)
        grabOffset_ = lastPanX_ - geometry().x(heldTime());
    if (onWindowChanged) onWindowChanged(window_);
    update();
}

void TrimBarView::accessibilityAdjust(TrimDragTarget element, bool forward) {
    if (element == TrimDragTarget::playhead) {
        if (onPlayheadMoved) onPlayheadMoved(model.playhead + (forward ? kNudgeStep : -kNudgeStep));
        return;
    }
    if (onHandleNudged) onHandleNudged(element, forward);
}

std::vector<AccessiblePart> TrimBarView::accessibleParts() const {
    const TrimBarGeometry g = TrimBarGeometry(barWidth(), zoomed_ ? window_ : TrimWindow::wholeClip(model.duration));
    const double left = touchSlack + g.x(model.keptStart);
    const double right = touchSlack + g.x(model.keptEnd);
    const double playhead = touchSlack + g.x(model.shownPlayhead());
    const auto part = [this](const char* key, TrimDragTarget element, QRectF frame, double time) {
        const AccessibleValue value{time, 0, model.duration, kNudgeStep,
                                    QString::fromStdString(accessibilityValue(element))};
        return AccessiblePart{QString::fromStdString(localized(key)), QAccessible::Slider, frame.toAlignedRect(), value};
    };
    return {part("edit.trim.start", TrimDragTarget::start, QRectF(left - kHandle, 0, kHandle, kHeight), model.keptStart),
            part("edit.trim.end", TrimDragTarget::end, QRectF(right, 0, kHandle, kHeight), model.keptEnd),
            part("edit.trim.playhead", TrimDragTarget::playhead, QRectF(playhead - 1.5 - 10, 1, 3 + 20, 42),
                 model.playhead)};
}

void TrimBarView::stepAccessiblePart(int index, bool forward) {
    static constexpr TrimDragTarget elements[] = {TrimDragTarget::start, TrimDragTarget::end, TrimDragTarget::playhead};
    if (index >= 0 && index < 3) accessibilityAdjust(elements[index], forward);
}

std::string TrimBarView::accessibilityValue(TrimDragTarget element) const {
    switch (element) {
    case TrimDragTarget::start: return formatTrimTime(model.keptStart);
    case TrimDragTarget::end: return formatTrimTime(model.keptEnd);
    case TrimDragTarget::playhead: return formatTrimTime(model.playhead);
    }
    return {};
}

} // namespace tw
