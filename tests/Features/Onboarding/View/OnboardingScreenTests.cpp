#include "Features/Onboarding/View/OnboardingScreen.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Platform/Dependencies/TestClock.h"
#include "Support/TemporaryDirectory.h"
#include "UI/KitApplication.h"
#include "UI/KitClock.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Feature = tw::OnboardingReducer;
using tw::OnboardingStep;

class OnboardingScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tw::test::kitApplication(); }

    OnboardingScreenTest() {
        // Test values throughout: no analytics leave the test, nothing reaches the user's settings.
        const tw::DependencyScope scope(values);
        store.emplace(Feature::State(defaults), Feature{},
                      tw::StoreOptions{.executor = main, .dependencies = [clock = clock](tw::DependencyValues& d) {
                                           d.set<tw::ClockKey>(clock);
                                       }});
    }
    std::unique_ptr<tw::OnboardingScreen> screen(QSize size) {
        tw::OnboardingScreen::Services services;
        services.clip = [](OnboardingStep) { return std::optional<std::filesystem::path>(); };
        services.scheduler = time.scheduler;
        auto made = std::make_unique<tw::OnboardingScreen>(*store, nullptr, services);
        made->resize(size);
        return made;
    }
    void settle() {
        main->runUntil([&] { return !store->hasEffectsInFlight(); });
        clock->advance(Feature::kAnimationPulse);
        main->runUntil([&] { return !store->hasEffectsInFlight(); });
        tw::test::KitClock::flush();
    }

    tw::DependencyValues values{tw::DependencyContext::test};
    tw::test::TemporaryDirectory home;
    tw::UserDefaults defaults{home / "defaults.json"};
    std::shared_ptr<tw::ManualExecutor> main = std::make_shared<tw::ManualExecutor>();
    std::shared_ptr<tw::TestClock> clock = std::make_shared<tw::TestClock>();
    tw::test::KitClock time;
    std::optional<tw::OnboardingScreen::Store> store;
};

TEST_F(OnboardingScreenTest, ShowsTheStepAndAdvancesOnEachPressOfContinue) {
    auto view = screen({390, 844});
    view->show();
    settle();
    EXPECT_EQ(view->textBlock()->titleText().toStdString(), tw::title(OnboardingStep::page1));
    EXPECT_EQ(view->textBlock()->subtitleText().toStdString(), tw::subtitle(OnboardingStep::page1));
    EXPECT_FALSE(store->state().isAnimating());

    for (auto expected : {OnboardingStep::page2, OnboardingStep::page3}) {
        QTest::mouseClick(view->continueButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(store->state().currentScreen(), expected);
        EXPECT_EQ(view->textBlock()->titleText().toStdString(), tw::title(expected));
    }
    QTest::mouseClick(view->continueButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(defaults.boolValue(Feature::kOnboardedKey).value_or(false));
    EXPECT_EQ(view->textBlock()->titleText().toStdString(), tw::title(OnboardingStep::page3));
}

TEST_F(OnboardingScreenTest, TheBundledClipOfEachStepPlaysBehindTheTexts) {
    tw::CrashReporter reporter;
    tw::OnboardingScreen::Services services; // the default lookup of the bundled clips
    services.scheduler = time.scheduler;
    services.player = {time.clock, nullptr, time.scheduler, &reporter};
    tw::OnboardingScreen view(*store, nullptr, services);
    view.resize(390, 844);
    view.show();
    settle();
    ASSERT_NE(view.video(), nullptr);
    EXPECT_EQ(view.video()->videoURL(), tw::videoURL(OnboardingStep::page1));
    EXPECT_TRUE(view.video()->isLooping());
    EXPECT_LT(view.video()->geometry().bottom(), view.textBlock()->geometry().bottom());
    QTest::mouseClick(view.continueButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view.video()->videoURL(), tw::videoURL(OnboardingStep::page2));
    view.video()->teardown();
}

TEST_F(OnboardingScreenTest, AStepWhoseClipIsMissingShowsItsTextsWithoutAClip) {
    tw::CrashReporter reporter;
    tw::OnboardingScreen::Services services;
    // The second page's clip is missing from the installation.
    services.clip = [](OnboardingStep step) {
        return step == OnboardingStep::page2 ? std::nullopt : tw::videoURL(step);
    };
    services.scheduler = time.scheduler;
    services.player = {time.clock, nullptr, time.scheduler, &reporter};
    tw::OnboardingScreen view(*store, nullptr, services);
    view.resize(390, 844);
    view.show();
    settle();
    ASSERT_NE(view.video(), nullptr);
    EXPECT_TRUE(view.video()->isVisible());
    QTest::mouseClick(view.continueButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view.textBlock()->titleText().toStdString(), tw::title(OnboardingStep::page2));
    EXPECT_FALSE(view.video()->isVisible()) << "the first page's clip stays behind the second page";
    QTest::mouseClick(view.continueButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(view.video()->isVisible());
    EXPECT_EQ(view.video()->videoURL(), tw::videoURL(OnboardingStep::page3));
    view.video()->teardown();
}

TEST_F(OnboardingScreenTest, TheTextsRiseAndFadeInOnceWhenFirstShown) {
    auto view = screen({390, 844});
    EXPECT_FALSE(view->textBlock()->hasAppeared());
    view->show();
    EXPECT_TRUE(view->textBlock()->hasAppeared());
    EXPECT_EQ(view->textBlock()->presentedOpacity(), 0.0);
    main->runUntilIdle();
    EXPECT_TRUE(store->state().isAnimating()) << "onAppear reached the store";
    time.advance(tw::OnboardingView::fadeDuration);
    EXPECT_EQ(view->textBlock()->presentedOpacity(), 1.0);
    view->hide();
    view->show();
    EXPECT_EQ(view->textBlock()->presentedOpacity(), 1.0) << "a second showing does not replay the entrance";
    settle();
}

TEST_F(OnboardingScreenTest, AWideWindowPutsTheTextsBesideTheClipAndAPortraitOneBelowIt) {
    auto wide = screen({1200, 800});
    wide->show();
    EXPECT_TRUE(wide->centersVertically());
    EXPECT_GE(wide->textBlock()->x(), 600);
    EXPECT_LE(wide->textBlock()->width(), 348);
    auto tall = screen({800, 1100});
    tall->show();
    EXPECT_FALSE(tall->centersVertically());
    EXPECT_LE(tall->textBlock()->width(), 440);
    EXPECT_LT(tall->textBlock()->geometry().bottom(), tall->continueButton()->y());
    auto phone = screen({390, 844});
    phone->show();
    settle();
    EXPECT_EQ(phone->textBlock()->width(), 390 - 2 * tw::OnboardingScreen::sideInset);
}

TEST_F(OnboardingScreenTest, AGrabShowsWhiteTextOverTheBackground) {
    auto view = screen({390, 844});
    view->show();
    time.advance(tw::OnboardingView::fadeDuration);
    settle();
    const QImage image = view->grab().toImage();
    const QRect text = view->textBlock()->geometry();
    int bright = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x) bright += qGray(image.pixel(x, y)) > 200;
    EXPECT_GT(bright, 50);
    EXPECT_LT(qGray(image.pixel(5, 5)), 40) << "the dark background";
}

} // namespace
