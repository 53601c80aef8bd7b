#pragma once

#include "UI/MainScheduler.h"
#include "UI/Tween.h"

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace tw {

// How the grid comes over the editor and goes: presenting darkens the backdrop
// first, then fades the content in while the grid rises 10 pt into place;
// dismissing fades the content out first, then clears the backdrop to uncover
// the editor and takes the grid off the screen. One object per animation; it
// deletes itself when done.
class BatchGridTransition : public QObject {
public:
    static constexpr double backdropDuration = 0.14;
    static constexpr double contentDuration = 0.22;
    static constexpr double collectionDrop = 10;

    BatchGridTransition(bool isPresenting, std::shared_ptr<MainScheduler> scheduler);

    bool isPresenting() const { return isPresenting_; }
    static constexpr double transitionDuration() { return backdropDuration + contentDuration; }

    // Animates `controller` into `container`'s bounds or out of it and calls
    // `complete` once at the end. Anything other than the grid completes at
    // once. The desktop's transitions are not interactive, so none is
    // cancelled half way.
    void animateTransition(QWidget* controller, QWidget* container, std::function<void()> complete);

private:
    void present();
    void dismiss();
    void finish();
    void step(double seconds, double from, double to, AnimationCurve curve, Tween::Update update,
              std::function<void()> then);

    bool isPresenting_;
    std::shared_ptr<MainScheduler> scheduler_;
    QWidget* gridWidget_ = nullptr;
    std::function<void()> complete_;
};

} // namespace tw
