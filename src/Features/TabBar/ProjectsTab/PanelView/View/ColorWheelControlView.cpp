#include "Features/TabBar/ProjectsTab/PanelView/View/ColorWheelControlView.h"

#include "Platform/Dependencies/DependencyValues.h"
#include "UI/Tween.h"

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tw {

namespace {

constexpr double pressedScale = 1.25;

double seconds(Clock::Instant instant) { return std::chrono::duration<double>(instant).count(); }

// The conic hue sweep at a saturation and brightness. Qt's conical gradient
// runs counter-clockwise from 3 o'clock; stop k of the clockwise sweep (every
// 10 degrees) sits at position 1 - k / 36.
QConicalGradient hueSweep(QPointF centre, double saturation, double brightness) {
    QConicalGradient gradient(centre, 0);
    for (int k = 0; k <= 36; ++k) {
        const double hue = ColorWheelGeometry::hueAtClockwiseAngle(10.0 * k);
        gradient.setColorAt(1.0 - k / 36.0, QColor::fromHsvF(static_cast<float>(std::min(hue / 360, 0.999999)),
                                                             static_cast<float>(saturation),
                                                             static_cast<float>(brightness)));
    }
    return gradient;
}

} // namespace

ColorWheelControlView::ColorWheelControlView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), scheduler_(std::move(scheduler)), hapticsClient_(dependency<HapticsClientKey>()),
      interaction_(ColorWheelInteraction::Callbacks{
          [this](double h, double s) {
              if (onChange) onChange(h, s);
          },
          [this](bool editing) {
              if (onEditingChanged) onEditingChanged(editing);
          },
          [this] {
              if (hapticsClient_.generateFeedback) hapticsClient_.generateFeedback(ImpactFeedbackStyle::soft);
          },
          [this] { update(); }}) {
    pressTween_ = new Tween(this, scheduler_);
}

std::optional<AccessibleValue> ColorWheelControlView::accessibleValue() const {
    return AccessibleValue{strength(), 0, 100, 1,
                           QStringLiteral("%1°, %2").arg(std::lround(hue())).arg(std::lround(strength()))};
}

void ColorWheelControlView::setAccessibleValue(double value) {
    if (panning_) return;
    setStrength(std::clamp(value, 0.0, 100.0));
    update();
    if (onEditingChanged) onEditingChanged(true);
    if (onChange) onChange(hue(), strength());
    if (onEditingChanged) onEditingChanged(false);
}

QPointF ColorWheelControlView::puckCenter() const {
    const auto offset = ColorWheelGeometry::puckOffset(hue(), strength(), usableRadius());
    return QRectF(rect()).center() + QPointF(offset.x, offset.y);
}

QColor ColorWheelControlView::puckColor() const {
    // Grey at the centre, fully saturated from strength 40 on.
    const double saturation = std::min(strength() / 40, 1.0) * 0.55;
    return QColor::fromHsvF(static_cast<float>(std::clamp(hue() / 360, 0.0, 0.999999)),
                            static_cast<float>(saturation), 0.66f);
}

bool ColorWheelControlView::pointInside(QPointF point) const {
    const QPointF d = point - QRectF(rect()).center();
    return std::hypot(d.x(), d.y()) <= std::min(width(), height()) / 2.0 + touchMargin;
}

void ColorWheelControlView::setPuckPressed(bool pressed) {
    const double from = (puckScale_ - 1) / (pressedScale - 1);
    pressTween_->start(from, pressed ? 1.0 : 0.0, pressDuration, AnimationCurve::easeOut, [this](double t) {
        puckScale_ = 1 + (pressedScale - 1) * t;
        update();
    });
}

double ColorWheelControlView::pointerSpeed(QPointF position) {
    velocity_.add(seconds(scheduler_->now()), position.x(), position.y());
    const auto v = velocity_.velocity();
    return std::hypot(v.x, v.y);
}

void ColorWheelControlView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pointInside(event->position())) {
        event->ignore();
        return;
    }
    pressPosition_ = event->position();
    panning_ = false;
    velocity_.reset();
    pointerSpeed(event->position());
}

void ColorWheelControlView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressPosition_) return;
    const QPointF t = event->position() - *pressPosition_;
    const double speed = pointerSpeed(event->position());
    if (!panning_) {
        if (std::hypot(t.x(), t.y()) < panSlop) return;
        panning_ = true;
        interaction_.panBegan({t.x(), t.y()}, speed, usableRadius());
        setPuckPressed(true);
        return;
    }
    interaction_.panChanged({t.x(), t.y()}, speed, usableRadius());
}

void ColorWheelControlView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressPosition_) return;
    pressPosition_.reset();
    if (panning_) {
        endPan();
        return;
    }
    const Clock::Instant now = scheduler_->now();
    if (lastTap_ && now - *lastTap_ <= doubleTapInterval) {
        lastTap_.reset();
        interaction_.resetToCenter();
        return;
    }
    lastTap_ = now;
}

void ColorWheelControlView::endPan() {
    panning_ = false;
    setPuckPressed(false);
    interaction_.panEnded();
}

// A drag cut short by hiding the wheel still ends its edit.
void ColorWheelControlView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pressPosition_.reset();
    if (panning_) endPan();
}

void ColorWheelControlView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    tint_ = QImage();
}

const QImage& ColorWheelControlView::tintImage() {
    const int side = std::min(width(), height());
    if (!tint_.isNull() || side <= 0) return tint_;
    tint_ = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    tint_.fill(Qt::transparent);
    QPainter painter(&tint_);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(side / 2.0, side / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hueSweep(centre, 0.7, 0.75));
    painter.drawEllipse(centre, side / 2.0, side / 2.0);
    // Invisible at the centre, strongest (32 %) at the rim.
    QRadialGradient mask(centre, side / 2.0);
    mask.setColorAt(0, QColor(0, 0, 0, 0));
    mask.setColorAt(0.45, QColor::fromRgbF(0, 0, 0, 0.06f));
    mask.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.32f));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(tint_.rect(), mask);
    return tint_;
}

void ColorWheelControlView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double d = std::min(width(), height());
    if (d <= 0) return;
    const QPointF c = QRectF(rect()).center();
    const QRectF square(c.x() - d / 2, c.y() - d / 2, d, d);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    painter.drawEllipse(square);
    painter.drawImage(square.topLeft(), tintImage());

    const double halfRing = ColorWheelGeometry::ringWidth / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(hueSweep(c, 0.6, 0.82)), ColorWheelGeometry::ringWidth));
    painter.drawEllipse(square.adjusted(halfRing, halfRing, -halfRing, -halfRing));

    const double radius = usableRadius();
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.08f), 0.5));
    painter.drawEllipse(c, radius / 2, radius / 2);
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.35f), 0.5));
    painter.drawLine(c - QPointF(6, 0), c + QPointF(6, 0));
    painter.drawLine(c - QPointF(0, 6), c + QPointF(0, 6));

    const QPointF puck = puckCenter();
    const double r = ColorWheelGeometry::puckDiameter / 2 * puckScale_;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.2f));
    painter.drawEllipse(puck, r + 2, r + 2);
    painter.setBrush(puckColor());
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawEllipse(puck, r, r);
}

} // namespace tw
