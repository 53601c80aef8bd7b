#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PressScale.h"

#include <QPointer>

namespace tw {

using std::chrono::milliseconds;

PressScale::PressScale(QWidget* cell, std::shared_ptr<MainScheduler> scheduler)
    : cell_(cell), tween_(new Tween(cell, std::move(scheduler))) {}

void PressScale::animate(double to, Clock::Duration duration, std::function<void()> then) {
    tween_->start(scale_, to, duration, AnimationCurve::easeOut, [this](double value) {
        scale_ = value;
        cell_->update();
    }, std::move(then));
}

void PressScale::setHighlighted(bool highlighted) { animate(highlighted ? pressedScale : 1.0, milliseconds(150)); }

void PressScale::bounce() {
    animate(bounceScale, milliseconds(150), [this] { animate(1.0, milliseconds(120)); });
}

} // namespace tw
