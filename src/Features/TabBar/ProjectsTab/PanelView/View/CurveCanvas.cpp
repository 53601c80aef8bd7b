#include "Features/TabBar/ProjectsTab/PanelView/View/CurveCanvas.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/GridOverlay.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/HistogramView.h"
#include "UI/KitColors.h"

#include <QMouseEvent>
#include <QPainter>

#include <chrono>
#include <cmath>

namespace tw {

namespace {

double seconds(Clock::Instant instant) { return std::chrono::duration<double>(instant).count(); }

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

QColor curveChannelColor(CurveChannel channel) {
    const CurveChannelColor color = channelColor(channel);
    if (color.isWhite) return Qt::white;
    if (auto asset = assetColorNamed(color.assetColorName)) return assetColor(*asset);
    return Qt::white;
}

QPainterPath curveOutline(const CurvePath& path) {
    QPainterPath outline;
    const auto segments = path.segments();
    if (segments.empty()) return outline;
    outline.moveTo(segments.front().start.x, segments.front().start.y);
    for (const CurvePath::Segment& s : segments) {
        if (s.controls) {
            outline.cubicTo(s.controls->first.x, s.controls->first.y, s.controls->second.x, s.controls->second.y,
                            s.end.x, s.end.y);
        } else {
            outline.lineTo(s.end.x, s.end.y);
        }
    }
    return outline;
}

CurveCanvas::CurveCanvas(CurveCanvasInteraction::Configuration configuration, QWidget* parent,
                         std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), scheduler_(std::move(scheduler)),
      interaction_(configuration, CurveCanvasInteraction::Bindings{
                                      [this] { return points_; },
                                      [this](std::vector<CurvePoint> points) {
                                          points_ = std::move(points);
                                          update();
                                          if (onPointsChanged) onPointsChanged(points_);
                                      },
                                      [this](std::optional<UUID> id) {
                                          draggedPointId_ = id;
                                          update();
                                          if (onDraggedPointIdChanged) onDraggedPointIdChanged(id);
                                      },
                                      [this] {
                                          if (onDragStart) onDragStart();
                                      },
                                      [this] {
                                          if (onDragEnd) onDragEnd();
                                      }}) {}

void CurveCanvas::setPoints(std::vector<CurvePoint> points) {
    points_ = std::move(points);
    update();
}

void CurveCanvas::setChannel(CurveChannel channel) {
    channel_ = channel;
    update();
}

void CurveCanvas::setAllCurves(CurvePointsByChannel curves) {
    allCurves_ = std::move(curves);
    update();
}

void CurveCanvas::setColorHistogram(std::optional<ColorHistogram> histogram) {
    histogram_ = std::move(histogram);
    update();
}

void CurveCanvas::setDraggedPointId(std::optional<UUID> id) {
    draggedPointId_ = id;
    update();
}

std::vector<AccessiblePart> CurveCanvas::accessibleParts() const {
    std::vector<AccessiblePart> parts;
    for (const CurvePoint& point : points_) {
        const QPointF at = viewPosition(point.x, point.y);
        const QString name = QStringLiteral("%1, %2").arg(std::lround(point.x * 100)).arg(std::lround(point.y * 100));
        parts.push_back({name, QAccessible::Graphic, QRectF(at - QPointF(8, 8), QSizeF(16, 16)).toRect()});
    }
    return parts;
}

QPointF CurveCanvas::viewPosition(double x, double y) const {
    const auto& c = interaction_.configuration();
    const CanvasSize inner = interaction_.innerSize(canvasSize());
    return {c.horizontalPadding + inner.width * x, c.verticalPadding + inner.height * (1 - y)};
}

CurveCanvasInteraction::DragValue CurveCanvas::dragValue(QPointF location) {
    lastLocation_ = location;
    const double time = seconds(scheduler_->now());
    velocity_.add(time, location.x(), location.y());
    const PointerVelocity::Velocity v = velocity_.velocity();
    const QPointF start = dragStart_.value_or(location);
    return {{start.x(), start.y()},
            {location.x(), location.y()},
            {location.x() + v.x * predictionSeconds, location.y() + v.y * predictionSeconds},
            time};
}

void CurveCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    velocity_.reset();
    dragStart_ = event->position();
    interaction_.changed(dragValue(event->position()), canvasSize());
}

void CurveCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStart_) return;
    interaction_.changed(dragValue(event->position()), canvasSize());
}

void CurveCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragStart_) return;
    const auto value = dragValue(event->position());
    dragStart_.reset();
    interaction_.ended(value);
}

void CurveCanvas::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!dragStart_) return;
    const auto value = dragValue(lastLocation_);
    dragStart_.reset();
    interaction_.ended(value);
}

void CurveCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.fillRect(bounds, QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.3f));
    paintHistogram(painter);
    GridOverlay{4}.paint(painter, bounds.size());
    paintCurves(painter);
    painter.setClipping(false);
    painter.setPen(QPen(QColor(255, 255, 255, 51), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(clip);
}

void CurveCanvas::paintHistogram(QPainter& painter) const {
    if (!histogram_) return;
    const double top = interaction_.configuration().verticalPadding;
    const QRectF area(0, top, width(), height() - top);
    auto draw = [&](CurveChannel c, std::span<const double> bins) {
        const QColor color = curveChannelColor(c);
        HistogramView(bins, withAlpha(color, 0.4), color).paint(painter, area);
    };
    if (channel_ == CurveChannel::rgb || channel_ == CurveChannel::red) draw(CurveChannel::red, histogram_->red());
    if (channel_ == CurveChannel::rgb || channel_ == CurveChannel::green)
        draw(CurveChannel::green, histogram_->green());
    if (channel_ == CurveChannel::rgb || channel_ == CurveChannel::blue) draw(CurveChannel::blue, histogram_->blue());
}

void CurveCanvas::paintCurves(QPainter& painter) const {
    const auto& c = interaction_.configuration();
    const CanvasSize inner = interaction_.innerSize(canvasSize());
    painter.save();
    painter.translate(c.horizontalPadding, c.verticalPadding);
    painter.setBrush(Qt::NoBrush);
    for (CurveChannel other : allCurveChannels()) {
        if (other == channel_) continue;
        auto found = allCurves_.find(other);
        const std::vector<CurvePoint> none;
        painter.setPen(QPen(withAlpha(curveChannelColor(other), 0.3), 1.5));
        painter.drawPath(curveOutline({found == allCurves_.end() ? none : found->second, inner}));
    }
    const QColor color = curveChannelColor(channel_);
    painter.setPen(QPen(color, 2));
    painter.drawPath(curveOutline({points_, inner}));
    painter.setPen(Qt::NoPen);
    for (const CurvePoint& p : points_) {
        const double radius = (draggedPointId_ && *draggedPointId_ == p.id ? 13 : 10) / 2.0;
        const QPointF centre(inner.width * p.x, inner.height * (1 - p.y));
        painter.setBrush(QColor(0, 0, 0, 77));
        painter.drawEllipse(centre + QPointF(0, 2), radius + 1, radius + 1);
        painter.setBrush(color);
        painter.drawEllipse(centre, radius, radius);
    }
    painter.restore();
}

} // namespace tw
