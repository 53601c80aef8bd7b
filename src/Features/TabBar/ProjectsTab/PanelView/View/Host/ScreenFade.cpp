#include "Features/TabBar/ProjectsTab/PanelView/View/Host/ScreenFade.h"

#include "UI/Tween.h"

#include <QGraphicsOpacityEffect>

namespace tw {

ScreenFade::ScreenFade(QWidget* screen, std::shared_ptr<MainScheduler> scheduler)
    : screen_(screen), effect_(new QGraphicsOpacityEffect(screen)), tween_(new Tween(screen, std::move(scheduler))) {
    effect_->setOpacity(1);
    screen_->setGraphicsEffect(effect_);
}

double ScreenFade::opacity() const { return effect_->opacity(); }

void ScreenFade::fadeIn() {
    fadingOut_ = false;
    tween_->start(0, 1, duration, AnimationCurve::easeInOut, [this](double v) { effect_->setOpacity(v); });
}

void ScreenFade::fadeOut(bool animated, std::function<void()> then) {
    if (fadingOut_) return;
    fadingOut_ = true;
    auto finish = [this, then = std::move(then)] {
        screen_->hide();
        if (then) then();
    };
    if (!animated) {
        tween_->stop();
        finish();
        return;
    }
    tween_->start(effect_->opacity(), 0, duration, AnimationCurve::easeInOut, [this](double v) { effect_->setOpacity(v); },
                  std::move(finish));
}

} // namespace tw
