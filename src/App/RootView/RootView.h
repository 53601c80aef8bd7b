#pragma once

#include "App/Root/AppReducer.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "Platform/Desktop/NotificationCenter.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tw {

// The screens of the three flows; tests give their own.
struct RootFlowViews {
    using SplashStore = Store<SplashReducer::State, SplashReducer::Action>;
    using OnboardingStore = Store<OnboardingReducer::State, OnboardingReducer::Action>;
    using TabBarStore = Store<TabBarReducer::State, TabBarReducer::Action>;

    std::function<QWidget*(SplashStore, QWidget* parent)> splash;
    std::function<QWidget*(OnboardingStore, QWidget* parent)> onboarding;
    std::function<QWidget*(TabBarStore, QWidget* parent)> tabBar;

    // The splash screen, the onboarding screen and the tab bar screen.
    static RootFlowViews live();
};

// The window's content for the whole run: the screen of the root's flow
// (splash, onboarding while its state is there, or the tab bar), each coming
// and going blurred and faded as the flow changes. It forwards the URLs the
// program is asked to open and each return of the program to the front.
class RootView : public QWidget {
public:
    using Store = tw::Store<AppReducer::State, AppReducer::Action>;
    using AppState = AppReducer::AppState;

    struct Options {
        RootFlowViews views = RootFlowViews::live();
        std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared();
        PlatformTraits traits = PlatformTraits::desktop();
        // Where the program's return to the front is announced.
        NotificationCenter* center = &NotificationCenter::defaultCenter();
    };

    explicit RootView(Store store, QWidget* parent = nullptr);
    RootView(Store store, QWidget* parent, Options options);
    ~RootView() override;

    // A spring of 0.5 s stands in as an ease-in-out of the same length.
    static constexpr double transitionSeconds = 0.5;

    void openURL(const std::string& url) const;
    void becameActive() const;

    // The flow whose screen is on (or coming on) screen; none while the onboarding waits for its state.
    std::optional<AppState> shownFlow() const { return shownFlow_; }
    QWidget* flowView() const { return current_; }
    // The screen still fading out, while it does.
    QWidget* leavingView() const { return leaving_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void observe();
    void render();
    QWidget* makeFlowView(AppState flow);
    void switchTo(std::optional<AppState> flow, bool animated);

    Store store_;
    Options options_;
    std::optional<AppState> shownFlow_;
    bool hasRendered_ = false;
    QPointer<QWidget> current_;
    QPointer<QWidget> leaving_;
    std::shared_ptr<OnboardingReducer::State> onboardingLast_;
    QPointer<QObject> minimumSize_;
    QPointer<QObject> arrival_;
    NotificationCenter::Observation activation_;
    ObservationSubscription subscription_;
};

} // namespace tw
