/*
 * Checks short-lived animated pieces of the interface: a loader, a blur transition, a notice that
 * removes itself, and the hiding of a tab bar. They take their time from the scheduler of a
 * hand-advanced clock, so a test can stop one millisecond before a change and look at both sides
 * of it. Advancing the clock also processes posted events and deferred deletions, which is how the
 * notice can be seen to vanish. The tab bar test uses a small container that can hide its bar
 * itself or have it moved.
 */
#include "KitApplication.h"
#include "KitClock.h"

#include "UI/BlurFadeEffect.h"
#include "UI/BlurFadeTransition.h"
#include "UI/LogConversionNotice.h"
#include "UI/StackedRectanglesLoader.h"
#include "UI/TabBarHider.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tw {
namespace {

using namespace std::chrono_literals;

class LoadersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }
    test::KitClock time;
};

TEST_F(LoadersTest, StackedRectanglesFanOutThenFoldAtEachTick) {
    StackedRectanglesLoader loader(120, 0.8, {1.0, 0.5, 0.2}, nullptr, time.scheduler);
    loader.show();
    time.flush();
    using Offsets = StackedRectanglesLoader::Offsets;
    // These starting offsets are not those of phase 0 later on: when the loader returns to phase 0
    // its targets are all 0.
    EXPECT_EQ(loader.presentedOffsets(), (Offsets{0, -10, -20}));
    time.advance(799ms);
    EXPECT_EQ(loader.phase(), 0) << "no step before the first tick";
    time.advance(1ms);
    EXPECT_EQ(loader.phase(), 1);
    const Offsets fanned = loader.targetOffsets();
    EXPECT_DOUBLE_EQ(fanned[1], -33.6);
    EXPECT_DOUBLE_EQ(fanned[2], -58.8);
    EXPECT_EQ(fanned[0], 0);
    time.advance(400ms);
    // From -20 to -58.8 the way is 38.8 points long, and -50 lies 30 points along it.
    EXPECT_LT(loader.presentedOffsets()[2], -50) << "the spring is most of the way by half the step";
    time.advance(400ms);
    EXPECT_EQ(loader.phase(), 0);
    EXPECT_EQ(loader.targetOffsets(), (Offsets{0, 0, 0}));
}

TEST_F(LoadersTest, BlurFadeIsSharpAndOpaqueOnlyInTheIdentityPhase) {
    QWidget view;
    const BlurFadeTransition transition{10};
    transition.apply(&view, TransitionPhase::willAppear);
    ASSERT_NE(BlurFadeTransition::effectOf(&view), nullptr);
    EXPECT_EQ(BlurFadeTransition::effectOf(&view)->blurRadius(), 10);
    EXPECT_EQ(BlurFadeTransition::effectOf(&view)->opacity(), 0);
    transition.apply(&view, TransitionPhase::identity);
    EXPECT_EQ(BlurFadeTransition::effectOf(&view)->blurRadius(), 0);
    EXPECT_EQ(BlurFadeTransition::effectOf(&view)->opacity(), 1);

    bool removed = false;
    // The callback comes at the end of the 0.35 s. The view itself is not destroyed here, so its
    // effect can still be read, and it ends with the values it had before appearing.
    transition.remove(&view, time.scheduler, [&] { removed = true; }, 0.35);
    time.advance(350ms);
    EXPECT_TRUE(removed);
    EXPECT_EQ(BlurFadeTransition::effectOf(&view)->blurRadius(), 10);
    EXPECT_EQ(BlurFadeTransition::effectOf(&view)->opacity(), 0);
}

TEST_F(LoadersTest, NoticeGrowsIntoAPillStaysAndRemovesItself) {
    auto host = std::make_unique<QWidget>();
    host->resize(390, 300);
    host->show();
    // The notice deletes itself, so it is held by a QPointer, which turns null at that moment; a
    // raw pointer would dangle.
    QPointer<LogConversionNotice> notice = new LogConversionNotice("Log footage converted", PlatformTraits::desktop(),
                                                                   time.scheduler);
    notice->show(host.get(), 80);
    time.flush();
    EXPECT_EQ(notice->geometry(), host->rect());
    EXPECT_EQ(notice->glassFrame(), QRectF(195 - 48, 0, 96, 26)) << "starts 13 points below the top edge";
    // The pill ends up as wide as its label, so the width is read now for the later comparison.
    const double w = notice->label()->width();

    time.advance(190ms + 130ms);
    // At 320 ms the shape is centred on x = 390 / 2 = 195 and on the y of 80 passed to show().
    EXPECT_EQ(notice->glassFrame(), QRectF(195 - 20, 80 - 15, 40, 30));
    time.advance(150ms + 120ms);
    EXPECT_EQ(notice->glassFrame().size(), QSizeF(w, 28));
    time.advance(130ms); // 0.4 s after stage 3 began
    EXPECT_EQ(notice->labelOpacity(), 1.0);
    // Stage 3 began at 320 ms and 400 ms of it have passed. Another 2039 ms brings the total to
    // 2759, one short of the 2760 at which the notice goes.
    time.advance(2440ms - 400ms - 1ms);
    ASSERT_TRUE(notice);
    time.advance(1ms);
    EXPECT_FALSE(notice) << "gone 2.76 s after it was shown";
}

TEST_F(LoadersTest, NoticeLabelIsClampedToTheHostWidth) {
    QWidget host;
    host.resize(200, 300);
    host.show();
    auto* notice = new LogConversionNotice(QString(80, 'x'), PlatformTraits::desktop(), time.scheduler);
    notice->show(&host, 80);
    // Eighty characters would be wider than the host; the label stops at 168, which leaves 32
    // points free.
    EXPECT_EQ(notice->label()->width(), 200 - 32);
}

// A tab container that hides its bar itself, or only has the bar to move.
class Tabs : public QWidget, public TabBarController {
public:
    Tabs() {
        resize(400, 600);
        page->setGeometry(0, 0, 400, 550);
        bar->setGeometry(0, 550, 400, 50);
    }
    // Records the request without moving anything, so a test can tell this route from the one that
    // changes the geometry.
    void setTabBarHidden(bool h, bool) override { hidden = h; }
    QWidget* tabBarWidget() override { return bar; }
    QWidget* selectedPage() override { return page; }
    QWidget* containerWidget() override { return this; }
    bool hidden = false;
    // Page and bar are children of the container, which deletes them. They are created before the
    // constructor body runs, so it can place them.
    QWidget* page = new QWidget(this);
    QWidget* bar = new QWidget(this);
};

TEST_F(LoadersTest, TabBarStaysHiddenUntilTheLastHiderGoes) {
    Tabs tabs;
    tabs.show();
    auto* first = new TabBarHider(tabs.page, PlatformTraits::desktop(), time.scheduler);
    auto* second = new TabBarHider(tabs.page, PlatformTraits::desktop(), time.scheduler);
    first->show();
    second->show();
    EXPECT_TRUE(tabs.hidden);
    // The count is static, shared by hiders in the whole program; one left on screen by another
    // test would upset it.
    EXPECT_EQ(TabBarHider::hidersOnScreen(), 2);
    first->hide();
    EXPECT_TRUE(tabs.hidden) << "another hider is still on screen";
    // Deleting a visible hider does not restore the bar at once but queues the work, so the bar is
    // still hidden until the flush.
    delete second; // released without disappearing: shown again once the main queue runs
    EXPECT_TRUE(tabs.hidden);
    time.flush();
    EXPECT_FALSE(tabs.hidden);
    delete first;
    time.flush();

    PlatformTraits legacy = PlatformTraits::desktop();
    // With this off the bar is not asked to hide: it slides from 550 down by its height of 50, and
    // the page grows from 550 to 600 to fill the space.
    legacy.tabBarHidesItself = false;
    auto* mover = new TabBarHider(tabs.page, legacy, time.scheduler);
    mover->show();
    time.advance(300ms);
    EXPECT_EQ(tabs.bar->y(), 600) << "moved off the bottom by its height";
    EXPECT_EQ(tabs.page->height(), 600);
    // A second hide must not add another 50, which would put the bar at 650.
    TabBarHider::moveTabBar(tabs, true, false, time.scheduler);
    EXPECT_EQ(tabs.bar->y(), 600) << "already hidden: nothing moves";
    mover->hide();
    time.advance(300ms);
    EXPECT_EQ(tabs.bar->y(), 550);
    EXPECT_EQ(tabs.page->height(), 550);
}

} // namespace
} // namespace tw
