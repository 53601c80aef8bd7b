#pragma once

#include "Features/Onboarding/OnboardingReducer.h"
#include "Features/Onboarding/View/OnboardingView.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "UI/LoopedVideoPlayerView.h"
#include "UI/MainButton.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

namespace tw {

struct OnboardingScreenServices {
    // The step's clip; by default the bundled one. Without it the page shows its texts alone.
    std::function<std::optional<std::filesystem::path>(OnboardingStep)> clip = [](OnboardingStep step) {
        return videoURL(step);
    };
    std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared();
    LoopedVideoPlayerServices player;
};

// The onboarding while the root shows it: the step's clip looping behind (a band
// across the top, or the left half of a wide window), the step's texts and the
// continue button. It sends `onAppear` when first shown and `continueTapped`
// on each press; the feature does the rest.
class OnboardingScreen : public QWidget {
public:
    using Store = tw::Store<OnboardingReducer::State, OnboardingReducer::Action>;
    using Services = OnboardingScreenServices;

    explicit OnboardingScreen(Store store, QWidget* parent = nullptr, Services services = {});

    static constexpr int bottomPadding = 32;
    static constexpr int sideInset = 16;

    // Side by side: a window wider than tall with both size classes regular.
    bool centersVertically() const;
    OnboardingView* textBlock() const { return text_; }
    MainButton* continueButton() const { return button_; }
    LoopedVideoPlayerView* video() const { return video_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void showStep(OnboardingStep step);
    void layoutChildren();

    Store store_;
    Services services_;
    LoopedVideoPlayerView* video_ = nullptr;
    OnboardingView* text_;
    MainButton* button_;
    std::optional<OnboardingStep> shown_;
    ObservationSubscription subscription_;
};

} // namespace tw
