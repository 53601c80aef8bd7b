#include "App/Root/AppRootFixture.h"
#include "App/RootView/DarkAppearance.h"
#include "App/RootView/RootView.h"
#include "Features/Splash/View/SplashView.h"
#include "Features/TabBar/View/TabBarView.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Desktop/ApplicationActivation.h"
#include "UI/BlurFadeEffect.h"
#include "UI/BlurFadeTransition.h"
#include "UI/KitApplication.h"
#include "UI/KitClock.h"
#include "UI/WindowLayout.h"

#include <QFileOpenEvent>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Feature = tw::AppReducer;
using State = Feature::State;
using Action = Feature::Action;
using Flow = Feature::AppState;

const Action splashReady{Feature::splash{tw::SplashReducer::Action{tw::SplashReducer::authorizationSucceeded{}}}};
const Action configReady{Feature::remoteConfig{tw::RemoteConfigReducer::Action{tw::RemoteConfigReducer::allConfigsFetched{}}}};

class RootViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tw::test::kitApplication(); }

    RootViewTest() {
        Feature feature = f.feature();
        tw::Reducer<State, Action> recording([this, feature](State& s, const Action& a) {
            seen.emplace_back(tw::test::AppRootFixture::spelled(a));
            if (const auto* opened = std::get_if<Feature::openURL>(&a)) urls.push_back(opened->url);
            return feature.reduce(s, a);
        });
        store.emplace(f.state(), std::move(recording),
                      tw::StoreOptions{.executor = main, .dependencies = [this](tw::DependencyValues& d) {
                                           d.set<tw::ProjectsRepositoryKey>(f.projects);
                                           d.set<tw::BatchGroupsRepositoryKey>(f.groups);
                                           d.set<tw::MediaImportClient>(f.imports.client());
                                           d.set<tw::DateKey>(tw::DateGenerator::constant(f.today));
                                           d.set<tw::CalendarKey>(tw::Calendar::fixedOffset(0));
                                       }});
    }
    // Plain pages that say which flow they stand for; the onboarding's keeps its store.
    tw::RootFlowViews fakes() {
        tw::RootFlowViews views;
        views.splash = [](auto, QWidget* parent) { return named("splash", parent); };
        views.tabBar = [](auto, QWidget* parent) { return named("tabBar", parent); };
        views.onboarding = [this](tw::RootFlowViews::OnboardingStore child, QWidget* parent) {
            onboardingStore.emplace(std::move(child));
            return named("onboarding", parent);
        };
        return views;
    }
    static QWidget* named(const char* name, QWidget* parent) {
        auto* page = new QWidget(parent);
        page->setObjectName(name);
        return page;
    }
    std::unique_ptr<tw::RootView> root(tw::RootFlowViews views) {
        tw::RootView::Options options{std::move(views), time.scheduler, tw::PlatformTraits::desktop(), &center};
        auto made = std::make_unique<tw::RootView>(*store, nullptr, std::move(options));
        // Small: each frame of a transition blurs the whole view.
        made->resize(240, 180);
        made->show();
        settle();
        return made;
    }
    // The transitions' frames fall in steps of 10 ms: fine enough for a half-second fade.
    void settle(std::chrono::milliseconds by = 0ms) {
        main->runUntil([&] { return !store->hasEffectsInFlight(); });
        for (auto done = 0ms; done < by; done += 10ms) {
            time.clock->advance(std::min(10ms, by - done));
            tw::test::KitClock::flush();
        }
        main->runUntil([&] { return !store->hasEffectsInFlight(); });
        tw::test::KitClock::flush();
    }
    static std::string nameOf(const QWidget* view) { return view ? view->objectName().toStdString() : "none"; }
    static const tw::BlurFadeEffect* effect(QWidget* view) { return tw::BlurFadeTransition::effectOf(view); }

    tw::test::AppRootFixture f;
    std::shared_ptr<tw::ManualExecutor> main = std::make_shared<tw::ManualExecutor>();
    tw::test::KitClock time;
    tw::NotificationCenter center;
    std::optional<tw::RootView::Store> store;
    std::optional<tw::RootFlowViews::OnboardingStore> onboardingStore;
    std::vector<std::string> seen;
    std::vector<std::string> urls;
};

TEST_F(RootViewTest, TheSplashShowsAtLaunchAndGivesWayToTheTabBarBlurredAndFaded) {
    (void)f.defaults.setBool("isOnboardingCompleted", true);
    auto view = root(fakes());
    EXPECT_EQ(view->shownFlow(), Flow::splashFlow);
    EXPECT_EQ(nameOf(view->flowView()), "splash");
    EXPECT_EQ(effect(view->flowView()), nullptr) << "the first screen is simply there";
    EXPECT_EQ(view->flowView()->geometry(), view->rect());

    store->send(splashReady);
    store->send(configReady);
    settle();
    ASSERT_EQ(view->shownFlow(), Flow::mainFlow);
    QWidget* tabBar = view->flowView();
    QPointer<QWidget> splash = view->leavingView();
    EXPECT_EQ(nameOf(tabBar), "tabBar");
    ASSERT_EQ(nameOf(splash), "splash");
    ASSERT_NE(effect(tabBar), nullptr);
    EXPECT_EQ(effect(tabBar)->blurRadius(), 10);
    EXPECT_EQ(effect(tabBar)->opacity(), 0);
    EXPECT_TRUE(splash->testAttribute(Qt::WA_TransparentForMouseEvents)) << "what leaves takes no input";

    settle(250ms);
    EXPECT_GT(effect(tabBar)->opacity(), 0.2);
    EXPECT_LT(effect(tabBar)->opacity(), 0.8);
    EXPECT_NEAR(effect(splash)->opacity(), 1 - effect(tabBar)->opacity(), 0.05);
    EXPECT_GT(effect(splash)->blurRadius(), 2);

    settle(260ms);
    EXPECT_TRUE(splash.isNull()) << "the splash is gone once faded";
    EXPECT_EQ(effect(tabBar), nullptr) << "in place, the screen draws without the effect";
    EXPECT_EQ(view->flowView(), tabBar);
}

TEST_F(RootViewTest, TheOnboardingIsShownWhileItsStateIsThereAndFadesOutReadingItsLastState) {
    auto view = root(fakes());
    store->send(splashReady);
    store->send(configReady);
    settle(600ms);
    ASSERT_EQ(view->shownFlow(), Flow::onboardingFlow);
    EXPECT_EQ(nameOf(view->flowView()), "onboarding");
    ASSERT_TRUE(onboardingStore);
    EXPECT_EQ(onboardingStore->state().currentScreen(), tw::OnboardingStep::page1);

    store->send(Action{Feature::onboarding{tw::OnboardingReducer::Action{tw::OnboardingReducer::finishOnboarding{}}}});
    settle();
    EXPECT_EQ(view->shownFlow(), Flow::mainFlow);
    EXPECT_FALSE(store->state().onboarding().has_value());
    EXPECT_EQ(nameOf(view->leavingView()), "onboarding");
    // The fading screen may still read its state: it gets the last one it had.
    EXPECT_EQ(onboardingStore->state().currentScreen(), tw::OnboardingStep::page1);
    settle(600ms);
    EXPECT_EQ(view->leavingView(), nullptr);
    EXPECT_EQ(nameOf(view->flowView()), "tabBar");
}

TEST_F(RootViewTest, OpenedURLsAndEachReturnToTheFrontAreForwarded) {
    auto view = root(fakes());
    seen.clear();
    view->openURL("app.tintwell.Tintwell://import");
    QFileOpenEvent opened(QUrl(QStringLiteral("https://example.com/a%20b")));
    QCoreApplication::sendEvent(QCoreApplication::instance(), &opened);
    settle();
    EXPECT_EQ(urls, (std::vector<std::string>{"app.tintwell.Tintwell://import", "https://example.com/a%20b"}));

    seen.clear();
    center.post(tw::applicationDidBecomeActiveNotification);
    center.post(tw::applicationDidBecomeActiveNotification);
    center.post("somethingElse");
    settle();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "checkPendingImports"), 2) << "once per activation";
    view.reset();
    center.post(tw::applicationDidBecomeActiveNotification);
    settle();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "checkPendingImports"), 2) << "a closed root forwards nothing";
}

TEST_F(RootViewTest, TheLiveFlowsAreTheSplashAndTheTabBarScreens) {
    (void)f.defaults.setBool("isOnboardingCompleted", true);
    QMainWindow window;
    auto* view = new tw::RootView(*store, nullptr, {tw::RootFlowViews::live(), time.scheduler, tw::PlatformTraits::desktop(), &center});
    window.setCentralWidget(view);
    window.resize(300, 200);
    window.show();
    settle();
    EXPECT_NE(dynamic_cast<tw::SplashView*>(view->flowView()), nullptr);
    EXPECT_GE(window.minimumHeight(), tw::minimumWindowHeight) << "a tablet-like window is kept at least 550 high";
    EXPECT_LT(QColor(tw::darkPalette().color(QPalette::Window)).lightness(), 40);
    EXPECT_EQ(tw::darkPalette().color(QPalette::WindowText), QColor(Qt::white));

    store->send(splashReady);
    store->send(configReady);
    settle(600ms);
    EXPECT_NE(dynamic_cast<tw::TabBarView*>(view->flowView()), nullptr);
}

} // namespace
