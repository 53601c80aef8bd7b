#include "Features/TabBar/ProjectsTab/PanelView/View/CropRulerView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/CropRulerScale.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tw {

CropRulerView::CropRulerView(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), scheduler_(std::move(scheduler)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void CropRulerView::setValue(float value) {
    value_ = value;
    update();
}

void CropRulerView::setLimit(float limit) {
    limit_ = limit;
    update();
}

std::optional<AccessibleValue> CropRulerView::accessibleValue() const {
    return AccessibleValue{value_, -limit_, limit_, 1, QString::number(std::lround(value_)) + QStringLiteral("°")};
}

void CropRulerView::setAccessibleValue(double value) {
    if (isTracking_) return;
    const float v = std::clamp(static_cast<float>(value), -limit_, limit_);
    if (onEditingChanged) onEditingChanged(true);
    setValue(v);
    if (onValueChanged) onValueChanged(v);
    if (onEditingChanged) onEditingChanged(false);
}

void CropRulerView::tick() {
    if (selectionChanged) selectionChanged();
}

void CropRulerView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressPosition_ = event->position();
}

void CropRulerView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressPosition_) return;
    const QPointF t = event->position() - *pressPosition_;
    if (!isTracking_) {
        if (std::hypot(t.x(), t.y()) < panSlop) return;
        panBegan();
    }
    panChanged(t.x());
}

void CropRulerView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressPosition_) return;
    pressPosition_.reset();
    if (isTracking_) {
        panEnded();
        return;
    }
    const Clock::Instant now = scheduler_->now();
    if (lastTap_ && now - *lastTap_ <= doubleTapInterval) {
        lastTap_.reset();
        handleDoubleTap();
        return;
    }
    lastTap_ = now;
}

// A drag cut short by hiding the ruler still ends its edit.
void CropRulerView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pressPosition_.reset();
    if (isTracking_) panEnded();
}

void CropRulerView::panBegan() {
    isTracking_ = true;
    startValue_ = value_;
    if (onEditingChanged) onEditingChanged(true);
}

void CropRulerView::panChanged(double translationX) {
    const float v = CropRulerScale::valueForPan(startValue_, translationX, limit_);
    if (CropRulerScale::playsHaptic(value_, v)) tick();
    value_ = v;
    update();
    if (onValueChanged) onValueChanged(v);
}

void CropRulerView::panEnded() {
    isTracking_ = false;
    if (onEditingChanged) onEditingChanged(false);
}

void CropRulerView::handleDoubleTap() {
    if (value_ == 0) return;
    if (onEditingChanged) onEditingChanged(true);
    value_ = 0;
    update();
    if (onValueChanged) onValueChanged(0);
    if (onEditingChanged) onEditingChanged(false);
    tick();
}

void CropRulerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double mx = width() / 2.0;
    const double my = height() / 2.0;
    for (const CropRulerScale::Tick& t : CropRulerScale::ticks(value_, limit_, width())) {
        const float level = t.isMajor ? 0.62f : 0.34f;
        const QColor color = QColor::fromRgbF(level, level, level, static_cast<float>(t.alpha));
        painter.setPen(QPen(color, 1));
        painter.drawLine(QPointF(t.x, my + 3 - t.halfLength), QPointF(t.x, my + 3 + t.halfLength));
        if (t.degree == 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(0.62f, 0.62f, 0.62f, static_cast<float>(t.alpha)));
            painter.drawEllipse(QRectF(t.x - 1.5, my - 10, 3, 3));
        }
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(mx - 1, my - 11, 2, 26), 1, 1);
}

} // namespace tw
