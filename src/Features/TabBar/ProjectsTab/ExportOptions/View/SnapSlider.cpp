#include "Features/TabBar/ProjectsTab/ExportOptions/View/SnapSlider.h"

#include "Features/TabBar/ProjectsTab/ExportOptions/View/SliderTrack.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tw {

SnapSlider::SnapSlider(QWidget* parent) : QWidget(parent) {
    setFixedHeight(static_cast<int>(SliderTrack::bandHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SnapSlider::setSteps(int index, int count) {
    if (index == index_ && count == count_) return;
    index_ = index;
    count_ = count;
    update();
}

double SnapSlider::fraction() const {
    if (count_ < 2) return 0;
    return std::clamp(static_cast<double>(index_) / (count_ - 1), 0.0, 1.0);
}

QSize SnapSlider::sizeHint() const { return {300, static_cast<int>(SliderTrack::bandHeight)}; }
QSize SnapSlider::minimumSizeHint() const { return {100, static_cast<int>(SliderTrack::bandHeight)}; }

void SnapSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SliderTrack::paint(painter, QRectF(0, 0, width(), SliderTrack::bandHeight), fraction());
}

void SnapSlider::report(double x) {
    if (count_ < 2) return;
    if (onSnap) onSnap(SliderTrack::stepAt(x, width(), count_));
}

void SnapSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    report(event->position().x());
}

void SnapSlider::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) report(event->position().x());
}

void SnapSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

} // namespace tw
