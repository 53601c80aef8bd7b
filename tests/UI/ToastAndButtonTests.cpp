/*
 * Checks the timing of toasts and of the main button's press animation. Toast and button take
 * their scheduler from the fixture's KitClock, so the tests step through fades and scaling by
 * advancing that clock and read the presented values in between. A toast deletes itself when it is
 * done, which the tests notice through QPointer.
 */
#include "KitApplication.h"
#include "KitClock.h"

#include "UI/MainButton.h"
#include "UI/ToastView.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tw {
namespace {

using namespace std::chrono_literals;

// Members are destroyed in reverse order, so the host and any toast still in it go before the
// clock whose scheduler they use. Keep the clock declared first.
class KitTimingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->resize(390, 300);
        host->show();
    }
    test::KitClock time;
    std::unique_ptr<QWidget> host;
};

TEST_F(KitTimingTest, ToastFadesInStaysForItsTimeThenFadesOutAndGoes) {
    // QPointer turns null when the toast is deleted, so it can be tested after the toast has
    // removed itself.
    QPointer<ToastView> toast = ToastView::presetSaved(time.scheduler);
    toast->show(host.get(), 2.5);
    time.flush();
    EXPECT_EQ(toast->parentWidget(), host.get());
    // A margin of 16 on both sides of the 390 wide host leaves 358.
    EXPECT_EQ(toast->geometry(), QRect(16, 8, 390 - 32, 44));
    EXPECT_EQ(toast->presentedOpacity(), 0.0);

    // Half of the 300 ms fade.
    time.advance(150ms);
    EXPECT_GT(toast->presentedOpacity(), 0.5) << "ease-out is past half way at half time";
    EXPECT_LT(toast->presentedOpacity(), 1.0);
    time.advance(150ms);
    EXPECT_EQ(toast->presentedOpacity(), 1.0);

    time.advance(2199ms); // 2.499 s after show
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->presentedOpacity(), 1.0);
    EXPECT_EQ(toast->presentedOffset(), 0.0);

    // Now 2.5 s after show, the fade out begins. It takes another 300 ms, so the toast is gone at
    // 2.8 s.
    time.advance(1ms);
    ASSERT_TRUE(toast) << "fading out, not gone yet";
    time.advance(150ms);
    EXPECT_LT(toast->presentedOpacity(), 1.0);
    EXPECT_LT(toast->presentedOffset(), 0.0);
    time.advance(150ms);
    EXPECT_FALSE(toast) << "removed from the host once faded out";
    EXPECT_TRUE(host->findChildren<ToastView*>().isEmpty());
}

TEST_F(KitTimingTest, ToastWithoutIconKeepsTheTextAfterTheIconSlot) {
    auto* toast = new ToastView("A message that is long enough to wrap over more than a single line of the toast",
                                std::nullopt, time.scheduler);
    toast->show(host.get(), 1);
    time.flush();
    EXPECT_FALSE(toast->iconImageView()->isVisible());
    // The text starts at 40 with or without an icon, so messages line up from one toast to the
    // next.
    EXPECT_EQ(toast->messageLabel()->x(), 12 + 20 + 8);
    EXPECT_EQ(toast->height(), 44);
    EXPECT_GT(toast->messageLabel()->height(), 20) << "wraps to more lines";
}

TEST_F(KitTimingTest, ShowingTwiceDismissesAtTheFirstTime) {
    QPointer<ToastView> toast = new ToastView("Saved", std::nullopt, time.scheduler);
    toast->show(host.get(), 1);
    time.advance(500ms);
    toast->show(host.get(), 5);
    // The first show is due at 1 s and its fade ends at 1.3 s, which is 500 + 500 + 300 ms. The
    // second, asked for at 0.5 s, would have lasted until 5.5 s.
    time.advance(500ms + 300ms);
    EXPECT_FALSE(toast) << "the first dismissal still runs at 1 s and cancels the second";

    QPointer<ToastView> first = new ToastView("One", std::nullopt, time.scheduler);
    QPointer<ToastView> second = new ToastView("Two", std::nullopt, time.scheduler);
    first->show(host.get(), 1);
    second->show(host.get(), 2);
    // The first toast ends at 1 + 0.3 s, just now; the second ends at 2 + 0.3 s, one second later.
    time.advance(1300ms);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second) << "each toast keeps its own timer";
    // Toasts shown together take the same place and are not stacked below each other.
    EXPECT_EQ(second->geometry().topLeft(), QPoint(16, 8));
    time.advance(1s);
    EXPECT_FALSE(second);
}

TEST_F(KitTimingTest, MainButtonShrinksWhilePressedAndGrowsBackOnRelease) {
    MainButton button("Export", false, host.get(), time.scheduler);
    button.setGeometry(0, 0, 300, 60);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(150, 30));
    EXPECT_TRUE(button.isDown());
    // The target changes as soon as the button is pressed, while the presented scale follows over
    // 300 ms.
    EXPECT_EQ(button.targetScale(), 0.8);
    EXPECT_EQ(button.presentedScale(), 1.0) << "the shrink animates";
    time.advance(150ms);
    EXPECT_GT(button.presentedScale(), 0.8);
    // A linear run from 1.0 to 0.8 would be at 0.9 by now, so a value below that shows the easing.
    EXPECT_LT(button.presentedScale(), 0.9) << "ease-out covers most of the way by half time";
    time.advance(150ms);
    // The comparison is exact, so the animation must end on the target itself and not on a rounded
    // value near it.
    EXPECT_EQ(button.presentedScale(), 0.8);

    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(150, 30));
    EXPECT_FALSE(button.isDown());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.targetScale(), 1.0);
    time.advance(300ms);
    EXPECT_EQ(button.presentedScale(), 1.0);
}

} // namespace
} // namespace tw
