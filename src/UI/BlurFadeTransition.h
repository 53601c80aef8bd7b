#pragma once

#include "UI/MainScheduler.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace tw {

class BlurFadeEffect;

enum class TransitionPhase { willAppear, identity, didDisappear };

// Views come and go blurred and transparent: sharp and opaque in the identity
// phase, blurred by `maxBlur` points and fully transparent in the others.
struct BlurFadeTransition {
    double maxBlur = 10;

    // The widget as it looks in a phase (installs the effect when needed).
    void apply(QWidget* widget, TransitionPhase phase) const;
    // Between the phases over a time: in from willAppear, out to didDisappear.
    void insert(QWidget* widget, std::shared_ptr<MainScheduler> scheduler, double seconds = 0.35) const;
    void remove(QWidget* widget, std::shared_ptr<MainScheduler> scheduler, std::function<void()> done,
                double seconds = 0.35) const;

    static BlurFadeEffect* effectOf(QWidget* widget);
};

} // namespace tw
