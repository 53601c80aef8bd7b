#pragma once

#include "UI/MainScheduler.h"
#include "UI/Tween.h"

#include <QWidget>

#include <memory>

namespace tw {

// The press feedback of the look panel's cells: while pressed a cell grows to
// 1.1 over 0.15 s (ease-out) and shrinks back when released; a selection
// bounce dips to 0.92 and returns. The cell paints itself at `scale()`.
class PressScale {
public:
    static constexpr double pressedScale = 1.1;
    static constexpr double bounceScale = 0.92;

    PressScale(QWidget* cell, std::shared_ptr<MainScheduler> scheduler);

    double scale() const { return scale_; }
    void setHighlighted(bool highlighted);
    void bounce();

private:
    void animate(double to, Clock::Duration duration, std::function<void()> then = {});

    QWidget* cell_;
    Tween* tween_;
    double scale_ = 1;
};

} // namespace tw
