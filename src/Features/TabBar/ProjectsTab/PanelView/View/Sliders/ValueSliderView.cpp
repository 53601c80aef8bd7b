#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/ValueSliderView.h"

#include "Platform/Dependencies/DependencyValues.h"
#include "UI/KitColors.h"
#include "UI/Tween.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr double trackHeight = 4;
constexpr double trackRadius = 2;

} // namespace

ValueSliderView::ValueSliderView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler, PlatformTraits traits)
    : QWidget(parent), scheduler_(std::move(scheduler)), traits_(traits),
      hapticsClient_(dependency<HapticsClientKey>()) {
    pressTween_ = new Tween(this, scheduler_);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ValueSliderView::setValue(double value) {
    value_ = value;
    updateThumbAndProgress();
}

void ValueSliderView::setValue(double value, bool notify) {
    value_ = std::min(std::max(value, minValue_), maxValue_);
    updateThumbAndProgress();
    if (notify && onValueChanged) onValueChanged(value_);
}

std::optional<AccessibleValue> ValueSliderView::accessibleValue() const {
    return AccessibleValue{value_, minValue_, maxValue_, (maxValue_ - minValue_) / 100, QString::number(std::round(value_))};
}

void ValueSliderView::setAccessibleValue(double value) {
    if (isSliderDisabled_) return;
    if (onEditingChanged) onEditingChanged(true);
    setValue(value, true);
    if (onEditingChanged) onEditingChanged(false);
}

void ValueSliderView::setResponse(const SliderResponse& response) {
    if (response == response_) return;
    response_ = response;
    updateThumbAndProgress();
}

void ValueSliderView::setRangeValues(double min, double max) {
    minValue_ = min;
    maxValue_ = max;
}

void ValueSliderView::updateThumbAndProgress() {
    if (!(maxValue_ > minValue_) || !std::isfinite(value_)) return;
    placement_ = computePlacement(width());
    renderedDisabled_ = isSliderDisabled_;
    update();
}

QRectF ValueSliderView::thumbFrame() const {
    const double size = SliderPlacement::thumbSize;
    return {placement_.thumbCenterX - size / 2, height() / 2.0 - size / 2, size, size};
}

void ValueSliderView::setThumbPressed(bool pressed) {
    const double from = (thumbScale_ - 1) / (pressedScale - 1);
    pressTween_->start(from, pressed ? 1.0 : 0.0, pressDuration, AnimationCurve::easeInOut, [this](double t) {
        thumbScale_ = 1 + (pressedScale - 1) * t;
        // The glass thumb loses its white fill while held, leaving only the glass.
        if (traits_.glassControls) dotAlpha_ = 1 - t;
        update();
    });
}

void ValueSliderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateThumbAndProgress();
}

void ValueSliderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double midY = height() / 2.0;
    const bool glass = traits_.glassControls;
    if (glass && renderedDisabled_) painter.setOpacity(0.5);

    painter.setBrush(trackColor());
    painter.drawRoundedRect(QRectF(0, midY - trackHeight / 2, width(), trackHeight), trackRadius, trackRadius);
    const bool dimmed = renderedDisabled_;
    painter.setBrush(dimmed ? colorFromHexText("#262626") : QColor(Qt::white));
    painter.drawRoundedRect(QRectF(placement_.progressX, midY - trackHeight / 2, placement_.progressWidth, trackHeight),
                            trackRadius, trackRadius);

    painter.save();
    painter.translate(placement_.thumbCenterX, midY);
    painter.scale(thumbScale_, thumbScale_);
    const QRectF thumb(-SliderPlacement::thumbRadius, -SliderPlacement::thumbRadius, SliderPlacement::thumbSize,
                       SliderPlacement::thumbSize);
    if (glass) {
        painter.setBrush(QColor(255, 255, 255, 56));
        painter.setPen(QPen(QColor(255, 255, 255, 110), 0.75));
        painter.drawEllipse(thumb);
        painter.setPen(Qt::NoPen);
        QColor dot(Qt::white);
        dot.setAlphaF(static_cast<float>(std::clamp(dotAlpha_, 0.0, 1.0)));
        painter.setBrush(dot);
        painter.drawEllipse(thumb);
    } else {
        painter.setBrush(dimmed ? colorFromHexText("#808080") : QColor(Qt::white));
        painter.drawEllipse(thumb);
    }
    painter.restore();
}

void ValueSliderView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressPosition_ = event->position();
    pressOnThumb_ = thumbFrame().adjusted(-doubleTapSlop, -doubleTapSlop, doubleTapSlop, doubleTapSlop)
                        .contains(event->position());
    panning_ = false;
}

void ValueSliderView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressPosition_) return;
    const QPointF translation = event->position() - *pressPosition_;
    if (!panning_) {
        if (std::hypot(translation.x(), translation.y()) < panSlop) return;
        panning_ = true;
        handlePanBegan(translation.x());
        return;
    }
    handlePanChanged(translation.x());
}

void ValueSliderView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressPosition_) return;
    pressPosition_.reset();
    if (panning_) {
        panning_ = false;
        handlePanEnded();
        return;
    }
    tapped(event->position());
}

void ValueSliderView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    cancelGesture();
}

void ValueSliderView::cancelGesture() {
    pressPosition_.reset();
    if (!panning_) return;
    panning_ = false;
    handlePanEnded();
}

void ValueSliderView::tapped(QPointF position) {
    if (!pressOnThumb_) {
        // Only the thumb takes double clicks, so a click elsewhere acts at once.
        handleTap(position.x());
        return;
    }
    const Clock::Instant now = scheduler_->now();
    if (pendingThumbTap_ && now - *pendingThumbTap_ <= doubleTapInterval) {
        pendingThumbTap_.reset();
        ++tapGeneration_;
        handleDoubleTap();
        return;
    }
    pendingThumbTap_ = now;
    const unsigned generation = ++tapGeneration_;
    const double x = position.x();
    scheduler_->schedule(doubleTapInterval, this, [this, generation, x] {
        if (generation != tapGeneration_) return;
        pendingThumbTap_.reset();
        handleTap(x);
    });
}

void ValueSliderView::handlePanBegan(double translationX) {
    if (isSliderDisabled_) return;
    setThumbPressed(true);
    if (onEditingChanged) onEditingChanged(true);
    dragFraction_ = trackPosition();
    panBegan();
    lastPanX_ = translationX;
}

void ValueSliderView::handlePanChanged(double translationX) {
    if (isSliderDisabled_) return;
    const double usable = width() - SliderPlacement::thumbSize;
    if (usable > 0) {
        dragFraction_ = std::clamp(dragFraction_ + (translationX - lastPanX_) / usable, 0.0, 1.0);
        lastPanX_ = translationX;
    }
    applyFraction(dragFraction_);
}

void ValueSliderView::handlePanEnded() {
    if (isSliderDisabled_) return;
    setThumbPressed(false);
    if (onEditingChanged) onEditingChanged(false);
}

void ValueSliderView::handleTap(double x) {
    if (isSliderDisabled_) return;
    const double position = SliderPlacement::fractionAt(x, width());
    if (std::abs(position - trackPosition()) < tapIgnoreFraction) return;
    setThumbPressed(false);
    if (onEditingChanged) onEditingChanged(true);
    applyFraction(position);
    if (onEditingChanged) onEditingChanged(false);
}

void ValueSliderView::handleDoubleTap() {
    if (isSliderDisabled_ || !defaultValueProvider) return;
    const double restored = defaultValueProvider();
    if (onEditingChanged) onEditingChanged(true);
    setValue(restored, true);
    if (hapticsClient_.generateFeedback) hapticsClient_.generateFeedback(ImpactFeedbackStyle::soft);
    if (onEditingChanged) onEditingChanged(false);
}

} // namespace tw
