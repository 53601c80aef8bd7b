/*
 * Computes an animated number from the scheduler's clock and reports it through callbacks. start()
 * opens a pass with two chains of scheduled calls, one that redraws every 16 ms and one that ends
 * the pass. Both carry the pass's generation number, and a call whose number is no longer current
 * does nothing.
 */
#include "UI/Tween.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// y of the cubic Bézier (0,0) (x1,y1) (x2,y2) (1,1) where its x is `x`.
double bezier(double x1, double y1, double x2, double y2, double x) {
    // One coordinate of the curve at parameter s; the end points 0 and 1 leave just these three
    // terms.
    auto at = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // x grows with s when x1 and x2 lie in 0...1, so halving the interval 40 times finds the s for
    // this x. For ease-in-out at 0.5, s is 0.5 and y is 0.375 + 0.125 = 0.5.
    double lo = 0, hi = 1, s = x;
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        (at(x1, x2, s) < x ? lo : hi) = s;
    }
    return at(y1, y2, s);
}

} // namespace

double curveValue(AnimationCurve curve, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (curve) {
    case AnimationCurve::linear: return t;
    case AnimationCurve::easeIn: return bezier(0.42, 0, 1, 1, t);
    case AnimationCurve::easeOut: return bezier(0, 0, 0.58, 1, t);
    case AnimationCurve::easeInOut: return bezier(0.42, 0, 0.58, 1, t);
    }
    return t;
}

Tween::Tween(QObject* parent, std::shared_ptr<MainScheduler> scheduler)
    : QObject(parent), scheduler_(std::move(scheduler)) {}

void Tween::scheduleFrame(unsigned generation) {
    // Frames come from the same scheduler as the end, so a test clock that
    // passes the middle of an animation also sees its middle drawn.
    scheduler_->schedule(std::chrono::milliseconds(16), this, [this, generation] {
        if (generation != generation_ || !running_) return;
        frame();
        scheduleFrame(generation);
    });
}

void Tween::start(double from, double to, Clock::Duration duration, AnimationCurve curve, Update onUpdate,
                  std::function<void()> onFinished, Clock::Duration delay) {
    const unsigned generation = ++generation_;
    running_ = true;
    from_ = from;
    to_ = to;
    last_ = from;
    // With a delay the start lies in the future: value() gives `from` until then, and frames
    // already report it.
    start_ = scheduler_->now() + delay;
    duration_ = duration;
    curve_ = curve;
    onUpdate_ = std::move(onUpdate);
    onFinished_ = std::move(onFinished);
    scheduleFrame(generation);
    scheduler_->schedule(delay + duration, this, [this, generation] { finish(generation); });
}

void Tween::stop() {
    // Must be read before running_ is cleared, since value() then returns last_ instead of asking
    // the clock.
    if (running_) last_ = value();
    ++generation_;
    running_ = false;
}

double Tween::value() const {
    if (!running_) return last_;
    const double elapsed = std::chrono::duration<double>(scheduler_->now() - start_).count();
    const double length = std::chrono::duration<double>(duration_).count();
    if (elapsed < 0) return from_;
    // A zero duration counts as complete, which avoids dividing by zero. From 0 to -20 over 300
    // ms, a linear curve gives -5 at 75 ms.
    const double t = length > 0 ? elapsed / length : 1.0;
    return from_ + (to_ - from_) * curveValue(curve_, t);
}

void Tween::frame() {
    if (!running_) return;
    last_ = value();
    if (onUpdate_) onUpdate_(last_);
}

void Tween::finish(unsigned generation) {
    if (generation != generation_ || !running_) return;
    // Cleared before the callbacks, so they see a tween at rest on its end value and may start it
    // again.
    running_ = false;
    last_ = to_;
    // Local copies keep both functions alive if a callback calls start(), which replaces the
    // members.
    auto update = onUpdate_;
    auto finished = std::move(onFinished_);
    if (update) update(to_);
    if (finished) finished();
}

} // namespace tw
