#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SideBarCardTransitioningDelegate.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SideCardPlacement.h"
#include "KitApplication.h"
#include "KitClock.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace tw {
namespace {

using R = SideCardPlacement::Rect;

TEST(SideCardPlacement, AGivenFrameIsCoveredExactlyElseTheCardSitsBottomLeftAboveTheKeyboard) {
    const SideCardPlacement window{1000, 800, 40, 30, std::nullopt};
    EXPECT_EQ(window.frame(R{600, 50, 380, 700}), (R{600, 50, 380, 700}));
    EXPECT_EQ(window.frame(std::nullopt), (R{12, 388, 1000 - 30 - 12, 400}));
    // A keyboard pushes it up; then it gives up height to keep 12 points below the top safe edge.
    SideCardPlacement typing = window;
    typing.keyboardTop = 500;
    EXPECT_EQ(typing.frame(std::nullopt), (R{12, 88, 958, 400}));
    typing.keyboardTop = 300;
    EXPECT_EQ(typing.frame(std::nullopt), (R{12, 52, 958, 236}));
    EXPECT_EQ(window.offscreenOffset(R{12, 388, 0, 0}), 412);
}

struct KitApp {
    KitApp() { test::kitApplication(); }
};

struct CardHarness : KitApp {
    test::KitClock clock;
    QWidget window;
    SideBarCardTransitioningDelegate delegate{clock.scheduler};
    QPointer<QWidget> card;

    CardHarness() {
        window.resize(1000, 800);
        window.show();
        card = new QWidget;
        new QLineEdit(card);
    }
};

TEST(SideCard, SlidesUpOverTheGivenFrameWithTheDimFadingIn) {
    CardHarness h;
    // The presenter's panel, wherever its layout has put it.
    std::optional<QRect> panel = QRect(600, 50, 380, 700);
    h.delegate.toolsCardFrame = [&panel] { return panel; };
    SideBarCardPresentationController* presentation = h.delegate.present(&h.window, h.card);
    ASSERT_NE(presentation, nullptr);
    EXPECT_EQ(presentation->dimmingAlpha(), 0);
    EXPECT_GT(h.card->y(), 50); // starts below
    h.clock.advance(std::chrono::milliseconds(200));
    EXPECT_GT(presentation->dimmingAlpha(), 0);
    h.clock.advance(std::chrono::milliseconds(250));
    EXPECT_EQ(h.card->geometry(), QRect(600, 50, 380, 700));
    EXPECT_EQ(presentation->dimmingAlpha(), 1);
    // A resized window: once the presenter has laid out, the card covers the frame it names now.
    panel = QRect(700, 40, 390, 900);
    h.window.resize(1100, 1000);
    EXPECT_EQ(presentation->geometry(), QRect(0, 0, 1100, 1000));
    QCoreApplication::processEvents();
    EXPECT_EQ(h.card->geometry(), QRect(700, 40, 390, 900));
    // Without a frame it keeps to the bottom left of the new size.
    panel.reset();
    h.window.resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.card->geometry(), QRect(12, 288, 888, 300));
}

TEST(SideCard, AClickOnTheDimEndsEditingClosesTheCardAndThenTellsThePresenter) {
    CardHarness h;
    SideBarCardPresentationController* presentation = h.delegate.present(&h.window, h.card);
    h.clock.advance(std::chrono::milliseconds(450));
    EXPECT_EQ(h.card->geometry(), QRect(12, 388, 988, 400));
    auto* field = h.card->findChild<QLineEdit*>();
    field->setFocus();
    std::vector<std::string> told;
    presentation->presentationControllerDidDismiss = [&] { told.push_back(h.card ? "card still there" : "told"); };
    QTest::mouseClick(presentation->dimmingView(), Qt::LeftButton, Qt::NoModifier, QPoint(500, 100));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_TRUE(told.empty());
    h.clock.advance(std::chrono::milliseconds(350));
    EXPECT_EQ(told.size(), 1u);
    test::KitClock::flush();
    EXPECT_TRUE(h.card.isNull());
}

TEST(SideCard, EscapeInTheCardClosesItAsAClickOnTheDimDoes) {
    CardHarness h;
    SideBarCardPresentationController* presentation = h.delegate.present(&h.window, h.card);
    h.clock.advance(std::chrono::milliseconds(450));
    int told = 0;
    presentation->presentationControllerDidDismiss = [&] { ++told; };
    auto* field = h.card->findChild<QLineEdit*>();
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_EQ(field->text(), QStringLiteral("a")) << "typing stays the field's";
    QTest::keyClick(field, Qt::Key_Escape);
    h.clock.advance(std::chrono::milliseconds(350));
    EXPECT_EQ(told, 1);
    test::KitClock::flush();
    EXPECT_TRUE(h.card.isNull());
}

TEST(SideCard, ADismissalByTheCardItselfIsNotReported) {
    CardHarness h;
    SideBarCardPresentationController* presentation = h.delegate.present(&h.window, h.card);
    h.clock.advance(std::chrono::milliseconds(450));
    int told = 0;
    presentation->presentationControllerDidDismiss = [&] { ++told; };
    bool completed = false;
    presentation->dismiss(false, [&] { completed = true; });
    EXPECT_TRUE(completed);
    test::KitClock::flush();
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(h.card.isNull());
}

} // namespace
} // namespace tw
