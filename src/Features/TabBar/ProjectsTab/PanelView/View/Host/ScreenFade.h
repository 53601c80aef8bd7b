#pragma once

#include "UI/MainScheduler.h"

#include <QWidget>

#include <functional>
#include <memory>

class QGraphicsOpacityEffect;

namespace tw {

class Tween;

// The cross-dissolve of the modal cards: fades a widget in when it is shown
// over its presenter and out before it goes; `then` runs once it has gone.
class ScreenFade {
public:
    static constexpr Clock::Duration duration = std::chrono::milliseconds(250);

    ScreenFade(QWidget* screen, std::shared_ptr<MainScheduler> scheduler);

    void fadeIn();
    // Hides the widget (faded out when animated) and then calls `then`.
    void fadeOut(bool animated, std::function<void()> then);
    bool isFadingOut() const { return fadingOut_; }
    double opacity() const;

private:
    QWidget* screen_;
    QGraphicsOpacityEffect* effect_;
    Tween* tween_;
    bool fadingOut_ = false;
};

} // namespace tw
