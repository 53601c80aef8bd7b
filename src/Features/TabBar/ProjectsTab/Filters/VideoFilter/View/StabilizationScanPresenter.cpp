#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanPresenter.h"

#include "UI/ObserveOnEventLoop.h"

#include <QPointer>

namespace tw {

StabilizationScanPresenter::StabilizationScanPresenter(PanelStore store, StabilizationScanView& view,
                                                       std::shared_ptr<MainScheduler> scheduler)
    : QObject(&view), store_(std::move(store)), view_(view), fade_(new Tween(this, std::move(scheduler))) {
    observe();
}

void StabilizationScanPresenter::observe() {
    if (!observing_) return;
    subscription_ = observeOnEventLoop(
        this,
        [this] {
            const bool scanning = store_.state().showsStabilizationProgress();
            if (shown_ == scanning) return;
            shown_ = scanning;
            apply(scanning);
        },
        [this] { observe(); });
}

void StabilizationScanPresenter::cancel() {
    observing_ = false;
    subscription_.cancel();
}

void StabilizationScanPresenter::apply(bool scanning) {
    QPointer<StabilizationScanView> view(&view_);
    const auto setOpacity = [view](double value) {
        if (view) view->setOpacity(value);
    };
    if (scanning) {
        view_.show();
        view_.setScanning(true);
        fade_->start(view_.opacity(), 1, fadeIn, AnimationCurve::easeInOut, setOpacity);
        return;
    }
    const auto delay = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(view_.beginFinish()));
    // A scan that starts again before the fade ends drops this pass, so the
    // overlay is only put away while the analysis is still off.
    fade_->start(view_.opacity(), 0, fadeOut, AnimationCurve::easeInOut, setOpacity,
                 [this, view] {
                     if (!view || shown_ != false || view->opacity() != 0) return;
                     view->setScanning(false);
                     view->hide();
                 },
                 delay);
}

} // namespace tw
