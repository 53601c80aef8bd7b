#pragma once

#include "UI/MainScheduler.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tw {

enum class AnimationCurve { linear, easeIn, easeOut, easeInOut };

// The curve's value at progress t in 0...1 (cubic Béziers of the usual
// ease-in (0.42, 0, 1, 1), ease-out (0, 0, 0.58, 1) and ease-in-out
// (0.42, 0, 0.58, 1) control points).
double curveValue(AnimationCurve curve, double t);

// One animated number between two values over a time, on the scheduler's
// clock. Its value is a function of that clock, so a picture grabbed at any
// moment shows the state of that moment; `onUpdate` is called on each display
// frame while it runs, and with the final value when it ends, after which
// `onFinished` runs. Starting it again (or stopping it) drops the running pass
// without finishing it. Lives as a child of the widget it animates.
class Tween : public QObject {
public:
    using Update = std::function<void(double value)>;

    Tween(QObject* parent, std::shared_ptr<MainScheduler> scheduler);

    void start(double from, double to, Clock::Duration duration, AnimationCurve curve, Update onUpdate,
               std::function<void()> onFinished = {}, Clock::Duration delay = Clock::Duration{0});
    void stop();

    bool isRunning() const { return running_; }
    double value() const;

private:
    void frame();
    void scheduleFrame(unsigned generation);
    void finish(unsigned generation);

    std::shared_ptr<MainScheduler> scheduler_;
    unsigned generation_ = 0;
    bool running_ = false;
    double from_ = 0;
    double to_ = 0;
    double last_ = 0;
    Clock::Instant start_{};
    Clock::Duration duration_{};
    AnimationCurve curve_ = AnimationCurve::linear;
    Update onUpdate_;
    std::function<void()> onFinished_;
};

} // namespace tw
