#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderView.h"

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderMath.h"

#include <QMouseEvent>
#include <QPainter>

namespace tw {

PlayerSliderView::PlayerSliderView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void PlayerSliderView::setValue(double value) {
    value_ = value;
    updateProgress();
}

void PlayerSliderView::updateProgress() {
    if (!(maxValue > 0)) return;
    progressWidth_ = sliderProgressWidth(value_, maxValue, width());
    update();
}

void PlayerSliderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateProgress();
}

void PlayerSliderView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double top = (height() - sliderHeight) / 2.0;
    constexpr double radius = sliderHeight / 2.0;
    p.setBrush(QColor(255, 255, 255, static_cast<int>(0.4 * 255)));
    p.drawRoundedRect(QRectF(0, top, width(), sliderHeight), radius, radius);
    p.setBrush(palette().color(QPalette::WindowText));
    if (progressWidth_ > 0) p.drawRoundedRect(QRectF(0, top, progressWidth_, sliderHeight), radius, radius);
}

void PlayerSliderView::moveTo(double x) {
    setValue(maxValue * sliderFraction(x, width()));
    if (onValueChanged) onValueChanged(value_);
}

void PlayerSliderView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    panning_ = false;
}

void PlayerSliderView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    if (!panning_) {
        panning_ = true;
        if (onEditingChanged) onEditingChanged(true);
    }
    moveTo(event->position().x());
}

void PlayerSliderView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    if (!panning_) {
        if (onEditingChanged) onEditingChanged(true);
        moveTo(event->position().x());
    }
    panning_ = false;
    if (onEditingChanged) onEditingChanged(false);
}

} // namespace tw
