/*
 * Tests the What's New card and its parts in controlled time. The fixture puts a card on a store
 * whose reducer notes each action's name in sent and then runs the real feature. settle() moves
 * the clock and lets the effects finish, so a test can show the card, step time by exact amounts
 * and read the slide, the geometry and the actions sent. The tests outside the fixture build the
 * page dots, bullet list, capability list and chapter caption directly, without a store.
 */
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewCardView.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewBulletList.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewCapabilityList.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewMediaArea.h"
#include "UI/Typeface.h"
#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewChapterCaption.h"
#include "Platform/Architecture/CaseName.h"
#include "Platform/Architecture/ManualExecutor.h"
#include "UI/KitApplication.h"
#include "UI/KitClock.h"

#include <QFontMetricsF>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Feature = tw::WhatIsNewReducer;
using State = Feature::State;
using Action = Feature::Action;
using namespace std::chrono_literals;

// The store is declared after the dependency values, executor and clock, so it is destroyed before
// them. A test's view is a local of the test body and goes before all of these.
class WhatsNewCardViewTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the fixture tests don't each set up the
    // application.
    static void SetUpTestSuite() { tw::test::kitApplication(); }

    std::unique_ptr<tw::WhatsNewCardView> card(State state, bool reduceMotion = false) {
        // Notes the action before reducing it, so actions that the feature's own effects send back
        // are listed too, in the order they arrive.
        auto recorder = [this](State& s, const Action& a) {
            sent.emplace_back(tw::caseNameOf(a));
            return Feature{}.reduce(s, a);
        };
        // The scope covers the making of both the store and the view, and ends when card()
        // returns.
        const tw::DependencyScope scope(values);
        store.emplace(std::move(state), tw::Reducer<State, Action>(recorder), tw::StoreOptions{.executor = main});
        // The card's scheduler and the video services come from the same KitClock, so one settle()
        // moves animations and playback together.
        auto made = std::make_unique<tw::WhatsNewCardView>(*store, nullptr, reduceMotion, time.scheduler,
                                                           tw::WhatsNewVideoServices{time.clock, time.scheduler});
        // Other tests rest on this size: a tap at (3, 3) falls outside the centred card, on the
        // backdrop.
        made->resize(390, 844);
        return made;
    }
    // Time moves first, so that whatever falls due can send its actions; the executor then runs
    // until the store has no effect in flight. With 0 ms it only lets pending work finish.
    void settle(std::chrono::milliseconds by = 0ms) {
        time.advance(by);
        main->runUntil([&] { return !store->hasEffectsInFlight(); });
    }
    static State withSlides(std::vector<double> durations) {
        State state;
        // This is a copy, so the built-in feature stays as it is. It brings no slides of its own:
        // two durations give two page dots. Durations are in seconds.
        auto feature = tw::WhatsNewFeature::batch();
        for (double d : durations) feature.slides.push_back({"NoSuchClip", "Slide", d});
        state.set(State::featureKey, feature);
        return state;
    }

    tw::DependencyValues values{tw::DependencyContext::test};
    std::shared_ptr<tw::ManualExecutor> main = std::make_shared<tw::ManualExecutor>();
    tw::test::KitClock time;
    std::optional<tw::WhatsNewCardView::Store> store;
    std::vector<std::string> sent;
};

TEST_F(WhatsNewCardViewTest, ComesInOnAppearingAndLeavesBeforeSendingOneDismiss) {
    auto view = card(State{});
    view->show();
    settle(500ms);
    EXPECT_EQ(sent, std::vector<std::string>{"onAppear"});
    EXPECT_TRUE(view->isShown());
    EXPECT_EQ(view->presentedShowing(), 1.0);
    EXPECT_EQ(view->pageDots(), nullptr) << "no carousel, no dots";

    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(view->isLeaving());
    // The card is already leaving, so neither this button nor the backdrop tap after it may add a
    // second dismiss.
    QTest::mouseClick(view->primaryButton(), Qt::LeftButton);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(3, 3));
    // Half the leave time must send nothing. The full duration added next makes one and a half,
    // which is past the end.
    settle(tw::WhatsNewCardView::leaveDuration / 2);
    EXPECT_EQ(sent.size(), 1u) << "the action waits for the leave to end";
    settle(tw::WhatsNewCardView::leaveDuration);
    EXPECT_EQ(sent, (std::vector<std::string>{"onAppear", "dismiss"}));
}

TEST_F(WhatsNewCardViewTest, TappingTheBackdropTwiceDismissesOnce) {
    auto view = card(State{}, /*reduceMotion*/ true);
    view->show();
    settle(200ms);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(3, 3));
    settle(300ms);
    // Counts only the dismissals, so other actions in the list don't affect the result.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "dismiss"), 1);
}

TEST_F(WhatsNewCardViewTest, TheAnnouncementsButtonsFollowItsVariant) {
    using Announcement = tw::WhatsNewLanguageAnnouncement;
    for (const auto variant : {Announcement::Variant::offerToSwitch, Announcement::Variant::announce}) {
        State state;
        state.set(State::languageAnnouncementKey, Announcement{tw::TargetLanguage::french, variant});
        // Both variants share this list, so it is emptied before the second card is made.
        sent.clear();
        auto view = card(std::move(state));
        view->show();
        settle(500ms);
        ASSERT_NE(view->secondaryButton(), nullptr);
        QTest::mouseClick(view->primaryButton(), Qt::LeftButton);
        settle(300ms);
        if (variant == Announcement::Variant::offerToSwitch)
            // The settings page is asked for, and the feature then dismisses itself.
            EXPECT_EQ(sent, (std::vector<std::string>{"onAppear", "openLanguageSettings", "dismiss"}));
        else
            EXPECT_EQ(sent, (std::vector<std::string>{"onAppear", "dismiss"}));
    }
}

TEST_F(WhatsNewCardViewTest, TheCarouselAdvancesOnEachSlidesTimeAndWraps) {
    auto view = card(withSlides({1.0, 2.0}));
    view->show();
    settle();
    ASSERT_NE(view->pageDots(), nullptr);
    EXPECT_EQ(view->pageDots()->count(), 2);
    // The steps stop just short of each turn and then cross it. The first slide lasts 1 s: still
    // there at 999 ms, gone at 1001 ms. The second lasts 2 s: still there at 2999 ms in total, and
    // wrapped to the first by 3002 ms.
    settle(999ms);
    EXPECT_EQ(view->slide(), 0);
    settle(2ms);
    EXPECT_EQ(view->slide(), 1);
    EXPECT_EQ(view->pageDots()->current(), 1);
    settle(1998ms);
    EXPECT_EQ(view->slide(), 1) << "the second slide stays its own, longer time";
    settle(3ms);
    EXPECT_EQ(view->slide(), 0);
}

// Paging by hand: the buttons and a drag across the clip each turn one page,
// the new one sliding in over 0.45 s, and it then stays its own full time.
TEST_F(WhatsNewCardViewTest, TheButtonsAndADragTurnThePageWhichSlidesIn) {
    auto view = card(withSlides({3.0, 3.0, 3.0}));
    view->show();
    settle(500ms);
    tw::WhatsNewMediaArea* media = view->mediaArea();
    ASSERT_NE(media->nextButton(), nullptr);
    const auto& pages = media->pages();
    ASSERT_EQ(pages.size(), 3u);
    const int w = media->width();
    QTest::mouseClick(media->nextButton(), Qt::LeftButton);
    // The slide number and the dots change at once on the click; only the pages' positions take
    // time.
    EXPECT_EQ(view->slide(), 1);
    EXPECT_EQ(view->pageDots()->current(), 1);
    // Half of the 0.45 s, so both pages must be partly in view. The 230 ms that follow bring the
    // total to 455 ms, just past the end.
    settle(225ms);
    EXPECT_TRUE(media->isSliding());
    EXPECT_GT(pages[1]->x(), 0) << "coming in from the right";
    EXPECT_LT(pages[1]->x(), w);
    EXPECT_LT(pages[0]->x(), 0) << "leaving to the left";
    settle(230ms);
    EXPECT_FALSE(media->isSliding());
    EXPECT_EQ(pages[1]->geometry(), media->rect());
    EXPECT_FALSE(pages[0]->isVisible());

    QTest::mouseClick(media->previousButton(), Qt::LeftButton);
    // Lets the slide finish before the next click, as 460 ms is slightly more than its 450 ms.
    settle(460ms);
    EXPECT_EQ(view->slide(), 0);
    QTest::mouseClick(media->previousButton(), Qt::LeftButton);
    settle(460ms);
    EXPECT_EQ(view->slide(), 2) << "wraps to the last";

    // A drag to the left brings the next page (the first, after the last); a short one does nothing.
    const QPoint middle(w / 2, media->height() / 2);
    // A tenth of the width must not turn the page, and a third must, so the threshold lies
    // somewhere between the two.
    QTest::mousePress(media, Qt::LeftButton, {}, middle);
    QTest::mouseMove(media, middle - QPoint(w / 10, 0));
    QTest::mouseRelease(media, Qt::LeftButton, {}, middle - QPoint(w / 10, 0));
    settle(460ms);
    EXPECT_EQ(view->slide(), 2);
    QTest::mousePress(media, Qt::LeftButton, {}, middle);
    QTest::mouseMove(media, middle - QPoint(w / 3, 0));
    EXPECT_LT(pages[2]->x(), 0) << "the page follows the drag";
    EXPECT_TRUE(pages[0]->isVisible()) << "with the next one beside it";
    QTest::mouseRelease(media, Qt::LeftButton, {}, middle - QPoint(w / 3, 0));
    // The slide number changes on release, while the page is still moving into place.
    EXPECT_EQ(view->slide(), 0);
    settle(460ms);
    EXPECT_EQ(pages[0]->geometry(), media->rect());
    // The hand-turned page stays its full time from the turn.
    settle(2400ms);
    // Counted from the release, 460 + 2400 = 2860 ms have passed, short of the slide's 3 s.
    // Another 200 ms makes 3060 ms, and the page turns.
    EXPECT_EQ(view->slide(), 0);
    settle(200ms);
    EXPECT_EQ(view->slide(), 1);
}

// The views carry no meta-object of their own, so they are told apart by their C++ type.
template <class View>
int countOf(QWidget* within) {
    int count = 0;
    // findChildren searches the whole tree below the widget, so nesting doesn't matter; the widget
    // itself is not counted.
    for (QWidget* child : within->findChildren<QWidget*>()) count += dynamic_cast<View*>(child) ? 1 : 0;
    return count;
}

TEST_F(WhatsNewCardViewTest, BesideACarouselTheCapabilitiesAreBullets) {
    auto carousel = card(withSlides({1.0, 1.0}));
    EXPECT_EQ(countOf<tw::WhatsNewBulletList>(carousel->card()), 1);
    EXPECT_EQ(countOf<tw::WhatsNewCapabilityList>(carousel->card()), 0);
    auto single = card(State{});
    EXPECT_EQ(countOf<tw::WhatsNewBulletList>(single->card()), 0);
    EXPECT_EQ(countOf<tw::WhatsNewCapabilityList>(single->card()), 2) << "one for each of its sections";
}

TEST_F(WhatsNewCardViewTest, WithReduceMotionThePageTurnsOnTimeWithoutTheSlide) {
    auto view = card(withSlides({1.0, 1.0}), /*reduceMotion*/ true);
    view->show();
    settle(1001ms);
    EXPECT_EQ(view->slide(), 1);
    // Checked 1 ms after the turn is due, when a slide would still be under way; here the new page
    // must already fill the area.
    EXPECT_FALSE(view->mediaArea()->isSliding());
    EXPECT_EQ(view->mediaArea()->pages()[1]->geometry(), view->mediaArea()->rect());
}

TEST_F(WhatsNewCardViewTest, ASingleSlideStaysAndShowsNoDots) {
    auto view = card(withSlides({1.0}));
    view->show();
    // Three times the slide's own second, so a carousel would have turned by now.
    settle(3s);
    EXPECT_EQ(view->slide(), 0);
    EXPECT_EQ(view->pageDots(), nullptr);
}

TEST_F(WhatsNewCardViewTest, AGrabShowsTheCardOverTheDimmedBackdrop) {
    auto view = card(State{});
    view->show();
    settle(500ms);
    const QRect at = view->card()->geometry();
    EXPECT_EQ(at.width(), tw::WhatsNewCardView::maximumCardWidth > 390 - 28 ? 390 - 28 : 400);
    EXPECT_GT(at.height(), 300);
    EXPECT_EQ(at.center().y(), view->rect().center().y()) << "centred once it has risen into place";
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white); // the projects screen beneath
    // render() paints the view and its children into the image, so the colours can be read without
    // a screen grab. White has a grey value of 255, and the corner must come out at about half of
    // that or darker.
    view->render(&image);
    EXPECT_LT(qGray(image.pixel(3, 3)), 130) << "the backdrop dims what is beneath";
    EXPECT_DOUBLE_EQ(view->presentedShowing(), 1.0);
    // Bottom centre: below the buttons and clear of the rounded corners.
    const QColor inside = image.pixelColor(at.center().x(), at.bottom() - 2);
    EXPECT_EQ(inside, QColor(0x1C, 0x1C, 0x1E)) << "the card's own background";
}

TEST(WhatsNewPageDots, OnlyTheCurrentDotIsWideAndAnOutOfRangeCurrentHighlightsNone) {
    tw::test::kitApplication();
    tw::WhatsNewPageDots dots;
    dots.setPages(3, 1);
    // The dots are placed within the widget's size, so it gets its preferred size before they are
    // measured.
    dots.resize(dots.sizeHint());
    EXPECT_EQ(dots.dotRect(1).width(), tw::WhatsNewPageDots::currentDotWidth);
    EXPECT_EQ(dots.dotRect(0).width(), tw::WhatsNewPageDots::dotWidth);
    // Two plain dots of 6 and the current one of 18, with two gaps of 6 between them, make 42.
    EXPECT_EQ(dots.sizeHint().width(), 6 + 18 + 6 + 2 * 6);
    dots.setPages(3, 5);
    // Index 5 doesn't exist among 3 pages, so all dots stay narrow: 18 plus 12 of gaps makes 30.
    EXPECT_EQ(dots.sizeHint().width(), 3 * 6 + 2 * 6);
    dots.setPages(0, 0);
    // No pages must give 0; counting one gap fewer than dots would otherwise give -6.
    EXPECT_EQ(dots.sizeHint().width(), 0);
}

// Each bullet's centre sits half an x-height above its row's first baseline;
// a long text wraps and pushes the next row down.
TEST(WhatsNewBulletList, BulletsSitInTheMiddleOfTheFirstLinesLowerCaseLetters) {
    tw::test::kitApplication();
    // The second text has 200 letters without a space, so it can only fit 300 pixels by breaking
    // inside the word.
    const tw::WhatsNewBulletList list({{.symbol = "", .text = "Short", .assetName = std::nullopt},
                                       {.symbol = "", .text = std::string(200, 'x') + " end", .assetName = std::nullopt},
                                       {.symbol = "", .text = "Last", .assetName = std::nullopt}});
    const int width = 300;
    // Must be the font that the list draws with, or the x-height below would not match the
    // bullet's position.
    const QFontMetricsF metrics(tw::fontNamed("ClashDisplay-Regular", 15));
    for (int i = 0; i < list.rowCount(); ++i) {
        SCOPED_TRACE(i);
        const QRectF bullet = list.bulletRect(i, width);
        EXPECT_EQ(bullet.size(), QSizeF(4, 4));
        EXPECT_DOUBLE_EQ(bullet.center().y(), list.firstBaseline(i, width) - metrics.xHeight() / 2);
        EXPECT_EQ(list.textRect(i, width).left(), 16);
    }
    // At least two lines, with one pixel of slack for rounding.
    EXPECT_GT(list.textRect(1, width).height(), 2 * metrics.height() - 1) << "wrapped";
    // QRect's bottom() is the last row of pixels inside, so the 1 reaches the true edge and 12 is
    // the gap between rows.
    EXPECT_EQ(list.textRect(2, width).top(), list.textRect(1, width).bottom() + 1 + 12);
    EXPECT_EQ(list.heightForWidth(width), list.textRect(2, width).bottom() + 1);
}

TEST(WhatsNewCapabilityList, DividersSitBetweenRowsOnly) {
    tw::test::kitApplication();
    const tw::WhatsNewFeature::Capability row{"link", "Sync one look", std::nullopt};
    EXPECT_EQ(tw::WhatsNewCapabilityList({row}).dividerCount(), 0);
    const tw::WhatsNewCapabilityList three({row, row, row});
    EXPECT_EQ(three.dividerCount(), 2);
    // Short texts keep each row at its minimum height, so the total is three rows plus two
    // dividers of one pixel.
    EXPECT_EQ(three.heightForWidth(300), 3 * tw::WhatsNewCapabilityList::minimumRowHeight + 2);
}

TEST(WhatsNewCapabilityList, TheAssetImageWinsOverTheSymbol) {
    tw::test::kitApplication();
    using Capability = tw::WhatsNewFeature::Capability;
    const QImage asset = tw::WhatsNewCapabilityList::icon(Capability{"square.stack", "Blur", "SwirlBlur"}).toImage();
    const QImage symbol = tw::WhatsNewCapabilityList::icon(Capability{"square.stack", "Blur", std::nullopt}).toImage();
    // Both images must exist, or the inequality below would also hold for an image that failed to
    // load.
    ASSERT_FALSE(asset.isNull());
    ASSERT_FALSE(symbol.isNull());
    EXPECT_NE(asset, symbol);
    // A missing image falls back to the symbol rather than showing nothing.
    EXPECT_EQ(tw::WhatsNewCapabilityList::icon(Capability{"square.stack", "Blur", "NoSuchImage"}).toImage(), symbol);
}

TEST(WhatsNewCapabilityList, EveryBuiltInCapabilityHasAnIcon) {
    tw::test::kitApplication();
    for (const tw::WhatsNewFeature* feature : {&tw::WhatsNewFeature::stabilization(), &tw::WhatsNewFeature::batch()}) {
        // Capabilities can sit on the feature or inside its sections, so both are gathered into
        // one copy before the check.
        std::vector<tw::WhatsNewFeature::Capability> all = feature->capabilities;
        for (const auto& section : feature->sections)
            all.insert(all.end(), section.capabilities.begin(), section.capabilities.end());
        for (const auto& capability : all)
            EXPECT_FALSE(tw::WhatsNewCapabilityList::icon(capability).isNull()) << capability.symbol;
    }
    // The language card's own rows.
    for (const char* symbol : {"globe", "arrow.left.arrow.right"})
        EXPECT_FALSE(tw::WhatsNewCapabilityList::icon({symbol, "", std::nullopt}).isNull()) << symbol;
}

TEST(WhatsNewChapterCaption, FollowsTheClock) {
    tw::test::kitApplication();
    auto feature = tw::WhatsNewFeature::batch();
    feature.chapters = {{0, "Analyse"}, {2.5, "Smooth"}};
    // The caption and the test share this clock, so a report made here reaches the caption.
    auto clock = std::make_shared<tw::WhatsNewPlaybackClock>();
    tw::WhatsNewChapterCaption caption(feature, clock);
    EXPECT_EQ(caption.shownTitle(), "Analyse") << "a chapter at 0 shows before the first report";
    // The position is a fraction of the duration: 0.5 of 5 s is 2.5 s, exactly where the second
    // chapter starts, so a start time belongs to its own chapter.
    clock->report(0.5, 5);
    tw::test::KitClock::flush();
    EXPECT_EQ(caption.shownTitle(), "Smooth");
    // Time runs backwards here, so the caption must look the chapter up again and not only move
    // forward.
    clock->report(0.0, 5); // the clip looped
    tw::test::KitClock::flush();
    EXPECT_EQ(caption.shownTitle(), "Analyse");
}

} // namespace
