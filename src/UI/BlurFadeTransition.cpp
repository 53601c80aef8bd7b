/*
 * Blurs and fades widgets in and out by driving one BlurFadeEffect per widget from a single
 * progress number. Both timed directions run through the same tween setup with their end points
 * swapped, and a phase can also be set at once without a tween. The effect stays installed
 * afterwards and is found again through the widget itself, so no state is kept here.
 */
#include "UI/BlurFadeTransition.h"

#include "UI/BlurFadeEffect.h"
#include "UI/Tween.h"

#include <chrono>

namespace tw {

namespace {

BlurFadeEffect* ensureEffect(QWidget* widget) {
    // Reuse matters: setGraphicsEffect deletes the effect a widget had, so any other kind of
    // effect on it is lost here.
    if (auto* effect = BlurFadeTransition::effectOf(widget)) return effect;
    auto* effect = new BlurFadeEffect(widget);
    widget->setGraphicsEffect(effect);
    return effect;
}

// progress 0 = transitioned out (blurred, clear), 1 = identity.
void show(QWidget* widget, double maxBlur, double progress) {
    BlurFadeEffect* effect = ensureEffect(widget);
    // With maxBlur 10, progress 0.25 gives a blur of 7.5 and an opacity of 0.25.
    effect->setBlurRadius(maxBlur * (1 - progress));
    effect->setOpacity(progress);
}

void animate(QWidget* widget, double maxBlur, double from, double to, std::shared_ptr<MainScheduler> scheduler,
             double seconds, std::function<void()> done) {
    // The widget is the tween's parent, so destroying the widget midway also destroys the tween,
    // whose step closure holds the raw widget pointer.
    auto* tween = new Tween(widget, std::move(scheduler));
    const auto duration = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
    tween->start(from, to, duration, AnimationCurve::easeInOut, [widget, maxBlur](double p) { show(widget, maxBlur, p); },
                 [tween, done = std::move(done)] {
                     // Deferred because this closure is run by the tween itself.
                     tween->deleteLater();
                     if (done) done();
                 });
    show(widget, maxBlur, from);
}

} // namespace

BlurFadeEffect* BlurFadeTransition::effectOf(QWidget* widget) {
    return dynamic_cast<BlurFadeEffect*>(widget->graphicsEffect());
}

void BlurFadeTransition::apply(QWidget* widget, TransitionPhase phase) const {
    show(widget, maxBlur, phase == TransitionPhase::identity ? 1.0 : 0.0);
}

void BlurFadeTransition::insert(QWidget* widget, std::shared_ptr<MainScheduler> scheduler, double seconds) const {
    animate(widget, maxBlur, 0, 1, std::move(scheduler), seconds, {});
}

void BlurFadeTransition::remove(QWidget* widget, std::shared_ptr<MainScheduler> scheduler, std::function<void()> done,
                                double seconds) const {
    animate(widget, maxBlur, 1, 0, std::move(scheduler), seconds, std::move(done));
}

} // namespace tw
