#include "BatchViewTesting.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelTile.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelView.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "Platform/Foundation/Localizer.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>

namespace tw {
namespace {

using test::makeStrip;

struct ReelHarness {
    test::KitClock kit;
    test::HapticsCount haptics;
    std::unique_ptr<BatchReelView> reel;
    std::vector<UUID> tapped;

    explicit ReelHarness(int width = 390) {
        test::kitApplication();
        reel = haptics.make([&] { return std::make_unique<BatchReelView>(nullptr, kit.scheduler); });
        reel->onClipTapped = [this](const UUID& id) { tapped.push_back(id); };
        reel->resize(width, 56);
        reel->show();
    }
    ~ReelHarness() {
        reel.reset();
        test::KitClock::flush();
    }

    QWidget* viewport() const { return reel->scrollView()->viewport(); }
    QPoint inViewport(QPointF inTrack) const {
        return reel->trackView()->mapTo(viewport(), inTrack.toPoint());
    }
    QPoint centreOf(const UUID& id) const {
        return inViewport(QRectF(reel->tile(id)->geometry()).center());
    }
    // Delivered to the widget under the point, as a real click would be.
    void tapTrack(QPoint at) const {
        QWidget* target = viewport()->childAt(at);
        if (!target) target = viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(viewport(), at));
    }
    void rightClick(QPoint at) const {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport(), &event);
    }
};

QAction* actionTitled(QMenu* menu, const char* key) {
    const QString title = QString::fromStdString(localized(key));
    for (QAction* action : menu->actions()) {
        if (action->text() == title) return action;
        if (action->menu())
            if (QAction* inner = actionTitled(action->menu(), key)) return inner;
    }
    return nullptr;
}

TEST(BatchReelView, TilesFollowTheStripAndSurviveAHiddenReel) {
    ReelHarness h;
    std::vector<std::optional<BatchStripState>> updates;
    h.reel->didUpdate = [&](const std::optional<BatchStripState>& s) { updates.push_back(s); };
    BatchStripState strip = makeStrip(3, false, 1);
    h.reel->update(strip, false);
    ASSERT_EQ(h.reel->tileCount(), 3u);
    for (const auto& clip : strip.clips) EXPECT_EQ(h.reel->tile(clip.id)->parentWidget(), h.reel->trackView());
    // The open item shows in the lifted tile, its own tile stands empty.
    const UUID open = strip.clips[1].id;
    EXPECT_FALSE(h.reel->tile(open)->isVisible());
    EXPECT_TRUE(h.reel->liftedTile()->isVisible());
    EXPECT_EQ(h.reel->liftedTile()->image().cacheKey(), h.reel->tile(open)->image().cacheKey());
    EXPECT_TRUE(h.reel->tile(strip.clips[0].id)->isDimmed());
    EXPECT_FALSE(h.reel->tile(open)->isDimmed());

    // None hides the reel and keeps every tile where it was.
    const QRect before = h.reel->tile(strip.clips[0].id)->geometry();
    h.reel->update(std::nullopt, false);
    EXPECT_FALSE(h.reel->isVisible());
    EXPECT_EQ(h.reel->tileCount(), 3u);
    EXPECT_EQ(h.reel->tile(strip.clips[0].id)->geometry(), before);

    // A later strip without the first item prunes its tile; a surviving tile is the same widget.
    BatchReelTile* kept = h.reel->tile(strip.clips[2].id);
    BatchStripState shorter = strip;
    shorter.clips.erase(shorter.clips.begin());
    h.reel->update(shorter, false);
    EXPECT_TRUE(h.reel->isVisible());
    EXPECT_EQ(h.reel->tileCount(), 2u);
    EXPECT_EQ(h.reel->tile(strip.clips[0].id), nullptr);
    EXPECT_EQ(h.reel->tile(strip.clips[2].id), kept);

    // An empty strip removes every tile and leaves the rest as it was.
    const QSize content = h.reel->scrollView()->widget()->size();
    BatchStripState empty = shorter;
    empty.clips.clear();
    h.reel->update(empty, false);
    EXPECT_EQ(h.reel->tileCount(), 0u);
    EXPECT_EQ(h.reel->scrollView()->widget()->size(), content);
    ASSERT_EQ(updates.size(), 4u);
    EXPECT_FALSE(updates[1].has_value());
}

struct LayoutCase {
    const char* name;
    bool syncLook;
    std::vector<bool> follows;
    std::vector<double> gaps;          // between neighbours, in px
    std::vector<bool> hairlines;
    double cornerRadius;
};

TEST(BatchReelView, LinkedLooksCloseTheGapsBetweenFollowers) {
    const std::vector<LayoutCase> cases{
        {"linked, all follow", true, {true, true, true}, {0, 0}, {false, true, true}, 0},
        {"unlinked", false, {true, true, true}, {4, 4}, {false, false, false}, 5},
        {"linked, middle keeps its look", true, {true, false, true}, {3, 3}, {false, false, false}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReelHarness h;
        BatchStripState strip = makeStrip(3, c.syncLook, 0);
        for (std::size_t i = 0; i < 3; ++i) strip.clips[i].followsLook = c.follows[i];
        // With no item current every tile is drawn in the track.
        strip.currentID = UUID::random();
        h.reel->update(strip, false);
        for (std::size_t i = 0; i < 3; ++i) {
            const BatchReelTile* tile = h.reel->tile(strip.clips[i].id);
            EXPECT_EQ(tile->showsLeadingHairline(), c.hairlines[i]);
            EXPECT_EQ(tile->cornerRadius(), c.cornerRadius);
            EXPECT_EQ(tile->height(), 34);
            if (i > 0) {
                const BatchReelTile* previous = h.reel->tile(strip.clips[i - 1].id);
                EXPECT_NEAR(tile->geometry().left() - (previous->geometry().left() + previous->geometry().width()),
                            c.gaps[i - 1], 1.0);
            }
        }
        EXPECT_EQ(h.reel->trackView()->x(), 3);
        EXPECT_EQ(!h.reel->trackView()->mask().isEmpty(), c.syncLook);
        EXPECT_FALSE(h.reel->liftedTile()->isVisible());
    }
}

TEST(BatchReelView, TileWidthStaysWithinBoundsAndLongReelsFadeAtTheirEnds) {
    ReelHarness h;
    h.reel->update(makeStrip(2), false);
    const BatchStripState two = *h.reel->strip();
    EXPECT_EQ(h.reel->tile(two.clips[1].id)->width(), 52);
    EXPECT_EQ(h.reel->edgeFades(), (std::pair{false, false}));

    const BatchStripState many = makeStrip(20, false, 19);
    h.reel->update(many, false);
    EXPECT_EQ(h.reel->tile(many.clips[0].id)->width(), 30);
    // The reel scrolled to the open item at the far end: only the start fades.
    EXPECT_EQ(h.reel->scrolledToID(), many.currentID);
    EXPECT_GT(h.reel->scrollView()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(h.reel->edgeFades(), (std::pair{true, false}));
    h.reel->scrollView()->horizontalScrollBar()->setValue(0);
    EXPECT_EQ(h.reel->edgeFades(), (std::pair{false, true}));
    // A layout for the same open item leaves the user's scrolling alone.
    h.reel->update(many, false);
    EXPECT_EQ(h.reel->scrollView()->horizontalScrollBar()->value(), 0);
}

TEST(BatchReelView, TapsChooseTheNearestOtherItem) {
    ReelHarness h;
    const BatchStripState strip = makeStrip(3, false, 0);
    h.reel->update(strip, false);
    // The open item, or the gap nearest to it, does nothing.
    h.tapTrack(h.centreOf(strip.clips[0].id));
    EXPECT_TRUE(h.tapped.empty());
    EXPECT_EQ(*h.haptics.impacts, 0);

    h.tapTrack(h.centreOf(strip.clips[2].id));
    EXPECT_EQ(h.tapped, (std::vector<UUID>{strip.clips[2].id}));
    EXPECT_EQ(*h.haptics.impacts, 1);

    // Exactly halfway between two tiles goes to the earlier one.
    const QRect first = h.reel->tile(strip.clips[1].id)->geometry();
    const QRect second = h.reel->tile(strip.clips[2].id)->geometry();
    const double middle = (first.left() + first.width() + second.left()) / 2.0;
    EXPECT_EQ(h.reel->nearestClip(middle), strip.clips[1].id);
    EXPECT_EQ(h.reel->nearestClip(-100), strip.clips[0].id);
    EXPECT_EQ(h.reel->nearestClip(1e6), strip.clips[2].id);
}

TEST(BatchReelView, AFullBatchDimsTheAddButtonYetStillReportsTheTap) {
    ReelHarness h;
    int added = 0;
    int grid = 0;
    h.reel->onAddTapped = [&] { ++added; };
    h.reel->onGridTapped = [&] { ++grid; };
    h.reel->update(makeStrip(19), false);
    EXPECT_FALSE(h.reel->addButton()->property("dimmed").toBool());
    EXPECT_TRUE(h.reel->addButton()->accessibleDescription().isEmpty());
    h.reel->update(makeStrip(20), false);
    EXPECT_TRUE(h.reel->addButton()->property("dimmed").toBool());
    EXPECT_EQ(h.reel->addButton()->accessibleDescription().toStdString(), localized("batch.strip.full_hint"));
    EXPECT_EQ(h.reel->addButton()->accessibleName().toStdString(), localized("projects.batch_menu.add_photos"));
    QTest::mouseClick(h.reel->addButton(), Qt::LeftButton);
    // Just outside the grid button still counts as the button.
    const QRect gridFrame = h.reel->gridButton()->geometry();
    QTest::mouseClick(h.reel.get(), Qt::LeftButton, {}, QPoint(gridFrame.left() - 1, gridFrame.center().y()));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(grid, 1);
    EXPECT_EQ(*h.haptics.impacts, 2);
}

TEST(BatchReelView, TheItemMenuSendsItsActionAndIsRefusedWhileSwitching) {
    ReelHarness h;
    std::vector<std::pair<UUID, BatchClipAction>> actions;
    int syncs = 0;
    h.reel->onClipAction = [&](const UUID& id, const BatchClipAction& a) { actions.emplace_back(id, a); };
    h.reel->onSyncTapped = [&] { ++syncs; };
    const BatchStripState strip = makeStrip(3, true, 0);
    h.reel->update(strip, false);

    h.reel->isSwitching = true;
    h.rightClick(h.centreOf(strip.clips[1].id));
    EXPECT_EQ(h.reel->presentedMenu(), nullptr);
    h.reel->isSwitching = false;
    h.rightClick(h.centreOf(strip.clips[1].id));
    QMenu* menu = h.reel->presentedMenu();
    ASSERT_NE(menu, nullptr);
    // The reel's own menus offer the moves.
    ASSERT_NE(actionTitled(menu, "batch.strip.move_left"), nullptr);
    actionTitled(menu, "batch.strip.move_left")->trigger();
    actionTitled(menu, "batch.strip.keep_own_look")->trigger();
    actionTitled(menu, "batch.strip.link_all_looks")->trigger();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].first, strip.clips[1].id);
    EXPECT_TRUE(std::holds_alternative<batch_clip_action::moveLeft>(actions[0].second));
    EXPECT_EQ(actions[1].second, BatchClipAction(batch_clip_action::setOwnLook{true}));
    EXPECT_EQ(syncs, 1);
    // The switcher's form leaves the moves out; an unknown item has no menu.
    std::unique_ptr<QMenu> bare(h.reel->clipMenu(strip.clips[1].id, false, nullptr));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(actionTitled(bare.get(), "batch.strip.move_left"), nullptr);
    EXPECT_EQ(h.reel->clipMenu(UUID::random(), true, nullptr), nullptr);
}

TEST(BatchReelView, MarkCurrentRaisesTheItemAtOnce) {
    ReelHarness h;
    std::optional<BatchStripState> reported;
    h.reel->didUpdate = [&](const std::optional<BatchStripState>& s) { reported = s; };
    const BatchStripState strip = makeStrip(3, false, 0);
    h.reel->update(strip, false);
    h.reel->markCurrent(strip.clips[2].id);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->currentID, strip.clips[2].id);
    const QRect slot = h.reel->tile(strip.clips[2].id)->geometry().translated(h.reel->trackView()->pos());
    EXPECT_EQ(h.reel->liftedTile()->geometry(), slot.adjusted(-2, -3, 2, 3));
    EXPECT_FALSE(h.reel->tile(strip.clips[2].id)->isVisible());
    // Marking the item that is current already sends nothing more.
    reported.reset();
    h.reel->markCurrent(strip.clips[2].id);
    EXPECT_FALSE(reported);
}

TEST(BatchReelView, OnlyALinkChangeAnimatesTheTiles) {
    ReelHarness h;
    BatchStripState strip = makeStrip(3, false, 0);
    h.reel->update(strip, true);
    EXPECT_FALSE(h.reel->isAnimatingLayout());
    strip.canPasteGrade = true;
    h.reel->update(strip, true);
    EXPECT_FALSE(h.reel->isAnimatingLayout());
    strip.syncLook = true;
    h.reel->update(strip, false);
    EXPECT_FALSE(h.reel->isAnimatingLayout());
    strip.syncLook = false;
    h.reel->update(strip, true);
    EXPECT_TRUE(h.reel->isAnimatingLayout());
    h.kit.advance(std::chrono::milliseconds(320));
    EXPECT_FALSE(h.reel->isAnimatingLayout());
    EXPECT_EQ(h.reel->tile(strip.clips[1].id)->cornerRadius(), 5);
}

TEST(BatchReelView, ThumbnailsWaitForTheRenderThenCrossFade) {
    ReelHarness h;
    BatchStripState strip = makeStrip(2, false, 0);
    h.reel->update(strip, true);
    const BatchReelTile* other = h.reel->tile(strip.clips[1].id);
    const qint64 first = other->image().cacheKey();
    // While the batch renders, a changed thumbnail keeps the old picture.
    strip.isRenderingThumbnails = true;
    strip.clips[1].thumbnail = test::stillOf(60, 40);
    h.reel->update(strip, true);
    EXPECT_EQ(other->image().cacheKey(), first);
    EXPECT_FALSE(other->isDissolving());
    strip.isRenderingThumbnails = false;
    h.reel->update(strip, true);
    EXPECT_NE(other->image().cacheKey(), first);
    EXPECT_TRUE(other->isDissolving());
    h.kit.advance(std::chrono::milliseconds(360));
    EXPECT_FALSE(other->isDissolving());
}

TEST(BatchReelView, LargeStillsAreScaledOnceAndSmallOnesShownAsTheyAre) {
    ReelHarness h;
    BatchStripState strip = makeStrip(2, false, 0);
    strip.clips[0].thumbnail = test::stillOf(1200, 800); // far wider than 1.5 tiles at twice the scale
    h.reel->update(strip, false);
    EXPECT_EQ(h.reel->cachedTileImageCount(), 2u);
    const qint64 scaled = h.reel->liftedTile()->image().cacheKey();
    EXPECT_EQ(h.reel->liftedTile()->image().height(), 104);
    h.reel->update(strip, false);
    EXPECT_EQ(h.reel->liftedTile()->image().cacheKey(), scaled);
    EXPECT_EQ(h.reel->tile(strip.clips[1].id)->image().width(), 60);
    // A new still object for the same item is made afresh; a gone item leaves the cache.
    strip.clips[0].thumbnail = test::stillOf(1200, 800);
    strip.clips.pop_back();
    h.reel->update(strip, false);
    EXPECT_NE(h.reel->liftedTile()->image().cacheKey(), scaled);
    EXPECT_EQ(h.reel->cachedTileImageCount(), 1u);
}

} // namespace
} // namespace tw
