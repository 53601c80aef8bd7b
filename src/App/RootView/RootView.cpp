#include "App/RootView/RootView.h"

#include "Features/Onboarding/View/OnboardingScreen.h"
#include "Features/Splash/View/SplashView.h"
#include "Features/TabBar/View/TabBarView.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "UI/BlurFadeEffect.h"
#include "UI/BlurFadeTransition.h"
#include "UI/ObserveOnEventLoop.h"
#include "UI/Tween.h"
#include "UI/WindowLayout.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QPainter>

#include <chrono>

namespace tw {

namespace {

using Feature = AppReducer;
using State = Feature::State;

Clock::Duration seconds(double s) {
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(s));
}

} // namespace

RootFlowViews RootFlowViews::live() {
    RootFlowViews views;
    views.splash = [](SplashStore store, QWidget* parent) { return new SplashView(std::move(store), parent); };
    views.onboarding = [](OnboardingStore store, QWidget* parent) {
        return new OnboardingScreen(std::move(store), parent);
    };
    views.tabBar = [](TabBarStore store, QWidget* parent) { return new TabBarView(std::move(store), parent); };
    return views;
}

RootView::RootView(Store store, QWidget* parent) : RootView(std::move(store), parent, Options{}) {}

RootView::RootView(Store store, QWidget* parent, Options options)
    : QWidget(parent), store_(std::move(store)), options_(std::move(options)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (options_.center)
        activation_ = options_.center->addObserver(std::string(applicationDidBecomeActiveNotification),
                                                   [this] { becameActive(); });
    // Programs hand URLs over as open requests to the application.
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
    observe();
}

RootView::~RootView() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void RootView::openURL(const std::string& url) const { store_.send(Feature::Action{Feature::openURL{url}}); }

void RootView::becameActive() const { store_.send(Feature::Action{Feature::checkPendingImports{}}); }

void RootView::observe() {
    subscription_ = observeOnEventLoop(this, [this] { render(); }, [this] { observe(); });
}

void RootView::render() {
    const State& state = store_.state();
    std::optional<AppState> flow = state.appState();
    // The onboarding screen exists only while the root holds its state.
    if (flow == AppState::onboardingFlow && !state.onboarding()) flow.reset();
    if (state.onboarding() && onboardingLast_) *onboardingLast_ = *state.onboarding();
    const bool animated = hasRendered_;
    hasRendered_ = true;
    if (flow != shownFlow_ || (!current_ && flow)) switchTo(flow, animated);
}

QWidget* RootView::makeFlowView(AppState flow) {
    const auto& views = options_.views;
    switch (flow) {
    case AppState::splashFlow:
        return views.splash ? views.splash(store_.scope(State::splashKey, ChildPath(&Feature::splash::action)), this)
                            : nullptr;
    case AppState::mainFlow:
        return views.tabBar ? views.tabBar(store_.scope(State::tabBarKey, ChildPath(&Feature::tabBar::action)), this)
                            : nullptr;
    case AppState::onboardingFlow: {
        if (!views.onboarding) return nullptr;
        // The screen outlives the state while it fades out; then it reads the last state it had.
        auto last = onboardingLast_ = std::make_shared<OnboardingReducer::State>(*store_.state().onboarding());
        auto child = store_.scope<OnboardingReducer::State, OnboardingReducer::Action>(
            [last](const State& s) -> const OnboardingReducer::State& {
                if (!s.onboarding()) return *last;
                return *s.onboarding();
            },
            [](OnboardingReducer::Action a) { return Feature::Action{Feature::onboarding{std::move(a)}}; });
        return views.onboarding(std::move(child), this);
    }
    }
    return nullptr;
}

void RootView::switchTo(std::optional<AppState> flow, bool animated) {
    shownFlow_ = flow;
    const BlurFadeTransition transition;
    if (QWidget* old = current_) {
        current_ = nullptr;
        // An arrival still under way gives way to the leave.
        if (arrival_) delete arrival_.data();
        // What leaves takes no more input and goes once it has faded.
        old->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (leaving_) delete leaving_.data();
        leaving_ = old;
        if (animated)
            transition.remove(old, options_.scheduler, [old = QPointer<QWidget>(old)] { delete old.data(); },
                              transitionSeconds);
        else
            delete old;
    }
    if (!flow) return;
    current_ = makeFlowView(*flow);
    if (!current_) return;
    current_->setGeometry(rect());
    current_->raise();
    if (animated) transition.apply(current_, TransitionPhase::willAppear);
    current_->show();
    if (!animated) return;
    // The transition's own arrival, with an end: once in place the screen draws without
    // the effect, which would otherwise render it off screen on every frame.
    auto* tween = new Tween(current_, options_.scheduler);
    arrival_ = tween;
    tween->start(
        0, 1, seconds(transitionSeconds), AnimationCurve::easeInOut,
        [view = current_.data(), maxBlur = transition.maxBlur](double p) {
            if (auto* effect = BlurFadeTransition::effectOf(view)) {
                effect->setBlurRadius(maxBlur * (1 - p));
                effect->setOpacity(p);
            }
        },
        [view = current_.data(), tween] {
            view->setGraphicsEffect(nullptr);
            tween->deleteLater();
        });
}

void RootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // One per window; it keeps the window's minimum from then on, on each activation too.
    if (QWidget* w = window(); w && (!minimumSize_ || minimumSize_->parent() != w))
        minimumSize_ = new MinimumWindowSize(w, options_.traits);
}

void RootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (current_) current_->setGeometry(rect());
    if (leaving_) leaving_->setGeometry(rect());
}

void RootView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

bool RootView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FileOpen && watched == QCoreApplication::instance()) {
        const QUrl url = static_cast<QFileOpenEvent*>(event)->url();
        openURL(url.toString(QUrl::FullyEncoded).toStdString());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tw
