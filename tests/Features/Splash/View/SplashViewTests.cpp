#include "Features/Splash/View/SplashView.h"
#include "Platform/Architecture/CaseName.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Support/TemporaryDirectory.h"
#include "UI/KitApplication.h"
#include "UI/KitClock.h"

#include <gtest/gtest.h>

namespace {

using Feature = tw::SplashReducer;

class SplashViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tw::test::kitApplication(); }

    std::unique_ptr<tw::SplashView> splash() {
        auto recorder = [this](Feature::State& s, const Feature::Action& a) {
            sent.emplace_back(tw::caseNameOf(a));
            Feature feature;
            feature.preparation = {[](bool) {}, [] {}};
            return feature.reduce(s, a);
        };
        store.emplace(Feature::State(false, defaults), tw::Reducer<Feature::State, Feature::Action>(recorder),
                      tw::StoreOptions{.executor = main});
        tw::DependencyValues values{tw::DependencyContext::test};
        values.set<tw::HapticsClientKey>(
            tw::HapticsClient{[this](tw::ImpactFeedbackStyle style) { taps.push_back(style); }, {}});
        const tw::DependencyScope scope(values);
        auto made = std::make_unique<tw::SplashView>(*store, nullptr, time.scheduler);
        made->resize(390, 844);
        return made;
    }
    void settle() {
        main->runUntil([&] { return !store->hasEffectsInFlight(); });
    }

    tw::test::TemporaryDirectory home;
    tw::UserDefaults defaults{home / "defaults.json"};
    std::shared_ptr<tw::ManualExecutor> main = std::make_shared<tw::ManualExecutor>();
    tw::test::KitClock time;
    std::optional<tw::SplashView::Store> store;
    std::vector<std::string> sent;
    std::vector<tw::ImpactFeedbackStyle> taps;
};

TEST_F(SplashViewTest, EachAppearanceTapsSoftlyAndAsksForThePreparation) {
    auto view = splash();
    view->show();
    settle();
    EXPECT_EQ(taps, std::vector<tw::ImpactFeedbackStyle>{tw::ImpactFeedbackStyle::soft});
    EXPECT_EQ(sent, (std::vector<std::string>{"view", "authorizationSucceeded"}));
    view->hide();
    view->show();
    settle();
    EXPECT_EQ(taps.size(), 2u);
    EXPECT_EQ(sent.size(), 4u);
}

TEST_F(SplashViewTest, TheLoaderIsCentredAndTheTitleSitsAboveTheBottom) {
    auto view = splash();
    view->show();
    settle();
    EXPECT_EQ(view->loader()->geometry().center(), view->rect().center());
    EXPECT_EQ(view->titleLabel()->geometry().bottom() + 1, view->height() - 24);
    EXPECT_EQ(view->titleLabel()->text(), "Tintwell");
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    view->render(&image);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0x10, 0x10, 0x10)) << "the background fills the screen";
}

} // namespace
