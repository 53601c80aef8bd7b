#include "Features/TabBar/ProjectsTab/GalleryPermission/View/GalleryPermissionView.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "Support/TemporaryDirectory.h"
#include "UI/KitApplication.h"
#include "UI/KitClock.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Feature = tw::GalleryPermissionReducer;
using Status = tw::PhotoAuthorizationStatus;

class GalleryPermissionViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tw::test::kitApplication(); }

    GalleryPermissionViewTest() {
        // The screen is presented: a dismissal ends the presentation, as the projects feature does.
        auto presenter = [this](Feature::State& state, const Feature::Action& action) {
            if (std::holds_alternative<Feature::dismiss>(action)) ++dismissals;
            return Feature{&library}.reduce(state, action);
        };
        store.emplace(Feature::State(defaults), tw::Reducer<Feature::State, Feature::Action>(presenter),
                      tw::StoreOptions{.executor = main});
    }
    std::unique_ptr<tw::GalleryPermissionView> view(QSize size, tw::PlatformTraits traits) {
        auto made = std::make_unique<tw::GalleryPermissionView>(*store, nullptr, traits, time.scheduler);
        made->resize(size);
        return made;
    }

    tw::test::TemporaryDirectory home;
    tw::UserDefaults defaults{home / "defaults.json"};
    tw::PhotoLibrary library{tw::AppPaths::underRoot(home.path(), home / "resources"), defaults};
    std::shared_ptr<tw::ManualExecutor> main = std::make_shared<tw::ManualExecutor>();
    tw::test::KitClock time;
    int dismissals = 0;
    std::optional<tw::GalleryPermissionView::Store> store;
};

TEST_F(GalleryPermissionViewTest, ContinueAsksTheLibraryRecordsTheAnswerAndDismisses) {
    ASSERT_TRUE(library.setAuthorizationChoice(Status::denied));
    auto screen = view({390, 844}, tw::PlatformTraits::classicPhone());
    screen->show();
    main->runUntilIdle();
    EXPECT_EQ(store->state().permissionStatus(), Status::notDetermined) << "nothing is sent on appearing";
    QTest::mouseClick(screen->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(main->runUntil([&] { return dismissals == 1 && !store->hasEffectsInFlight(); }));
    EXPECT_TRUE(defaults.boolValue(Feature::kAskedKey).value_or(false));
    EXPECT_EQ(library.authorizationStatus(tw::PhotoAccessLevel::readWrite), Status::denied);
}

TEST_F(GalleryPermissionViewTest, TwoQuickTapsAskTwice) {
    auto screen = view({390, 844}, tw::PlatformTraits::classicPhone());
    screen->show();
    QTest::mouseClick(screen->continueButton(), Qt::LeftButton);
    QTest::mouseClick(screen->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(main->runUntil([&] { return dismissals == 2 && !store->hasEffectsInFlight(); }));
}

TEST_F(GalleryPermissionViewTest, TheHeaderInsetFollowsTheScreen) {
    struct Case {
        QSize size;
        tw::PlatformTraits traits;
        int inset;
        bool compact;
    };
    const auto phone = tw::PlatformTraits::classicPhone();
    auto tablet = phone;
    tablet.isTablet = true;
    for (const auto& c : {Case{{375, 667}, phone, 72, true}, Case{{390, 844}, phone, 128, false},
                          Case{{600, 680}, tablet, 128, false}, Case{{375, 667}, tw::PlatformTraits::desktop(), 48, false}}) {
        auto screen = view(c.size, c.traits);
        EXPECT_EQ(screen->headerTopInset(), c.inset) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(screen->isCompactScreen(), c.compact);
    }
}

TEST_F(GalleryPermissionViewTest, OnATabletTheButtonIsAtMost440Wide) {
    auto tablet = tw::PlatformTraits::classicPhone();
    tablet.isTablet = true;
    auto screen = view({1000, 800}, tablet);
    screen->show();
    tw::test::KitClock::flush();
    EXPECT_LE(screen->continueButton()->width(), 440);
    EXPECT_LE(screen->continueButton()->geometry().bottom(), 800 - 24);
    const QImage image = screen->grab().toImage();
    EXPECT_EQ(image.pixelColor(3, 3), QColor(0x16, 0x16, 0x16)) << "the projects background";
}

} // namespace
