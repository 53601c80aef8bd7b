/*
 * Runs the grid's entrance and exit as two chained tweens each, setting the grid's backdrop alpha,
 * content alpha and collection offset on every update. animateTransition() stores the completion,
 * prepares the grid and picks the direction. Each stage starts the next from its end callback, and
 * the last one calls finish(), which schedules the object's deletion and reports back.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridTransition.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridViewController.h"

#include <QPointer>

#include <chrono>

namespace tw {

namespace {

Clock::Duration seconds(double value) {
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(value));
}

} // namespace

BatchGridTransition::BatchGridTransition(bool isPresenting, std::shared_ptr<MainScheduler> scheduler)
    : isPresenting_(isPresenting), scheduler_(std::move(scheduler)) {}

void BatchGridTransition::animateTransition(QWidget* controller, QWidget* container,
                                            std::function<void()> complete) {
    complete_ = std::move(complete);
    auto* grid = dynamic_cast<BatchGridViewController*>(controller);
    // Has to come before the pointer is stored: present() and dismiss() cast it back without a
    // check.
    if (!grid) return finish();
    gridWidget_ = grid;
    setParent(grid); // the animation ends with the grid if the grid goes first
    if (isPresenting_) {
        // Changing a widget's parent hides it, so this is skipped when the container already holds
        // the grid.
        if (container && grid->parentWidget() != container) grid->setParent(container);
        if (container) grid->setGeometry(container->rect());
        // Everything is set to its starting value before show(), or the finished grid could flash
        // for a frame.
        grid->setBackdropAlpha(0);
        grid->setContentAlpha(0);
        grid->setCollectionOffset(collectionDrop);
        grid->show();
        grid->raise();
        present();
    } else {
        dismiss();
    }
}

void BatchGridTransition::present() {
    auto* grid = static_cast<BatchGridViewController*>(gridWidget_);
    // Content starts once the backdrop is fully dark. The offset follows the same value as the
    // fade: at 0.5 the collection is still 5 below its place.
    step(backdropDuration, 0, 1, AnimationCurve::easeIn, [grid](double v) { grid->setBackdropAlpha(v); }, [this, grid] {
        step(contentDuration, 0, 1, AnimationCurve::easeOut,
             [grid](double v) {
                 grid->setContentAlpha(v);
                 grid->setCollectionOffset(collectionDrop * (1 - v));
             },
             [this] { finish(); });
    });
}

void BatchGridTransition::dismiss() {
    auto* grid = static_cast<BatchGridViewController*>(gridWidget_);
    // Leaving is a little quicker than arriving: 0.8 * 0.22 = 0.176 s for the content, then 0.14 s
    // for the backdrop.
    step(0.8 * contentDuration, 1, 0, AnimationCurve::easeIn, [grid](double v) { grid->setContentAlpha(v); },
         [this, grid] {
             step(backdropDuration, 1, 0, AnimationCurve::easeOut, [grid](double v) { grid->setBackdropAlpha(v); },
                  [this, grid] {
                      // Hidden before finish(), so the completion finds the grid off the screen.
                      grid->hide();
                      finish();
                  });
         });
}

void BatchGridTransition::step(double duration, double from, double to, AnimationCurve curve, Tween::Update update,
                               std::function<void()> then) {
    // Each stage has its own tween, owned by the transition. Its end callback runs from within the
    // tween, so deletion is deferred instead of done on the spot.
    auto* tween = new Tween(this, scheduler_);
    tween->start(from, to, seconds(duration), curve, std::move(update),
                 [tween, then = std::move(then)] {
                     tween->deleteLater();
                     then();
                 });
}

void BatchGridTransition::finish() {
    // The callback is moved out and cleared before it runs, so it can be called just once even if
    // finish() is entered again.
    auto complete = std::move(complete_);
    complete_ = nullptr;
    deleteLater();
    if (complete) complete();
}

} // namespace tw
