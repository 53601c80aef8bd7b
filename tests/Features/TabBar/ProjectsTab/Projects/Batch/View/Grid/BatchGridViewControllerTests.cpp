/*
 * Drives the batch grid as its owner and user would: it presents a grid on a host widget, taps
 * cells and buttons, feeds in new strip states and checks what is shown and what is sent back. The
 * fixture stands in for the owner by recording each clip action with its completion, which a test
 * calls when it wants the owner to be done. Tests open a grid first, then enter select mode and
 * pick by strip index. Animations move only with the fixture's clock, and flush lets a grid or
 * menu that has closed be deleted.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridViewController.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridActionBar.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridCell.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridShade.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemAccessibility.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchItemMenu.h"

#include "BatchGridTestSupport.h"
#include "KitApplication.h"
#include "KitClock.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>

namespace tw {
namespace {

using namespace std::chrono_literals;
using namespace batch_clip_action;
using test::makeStrip;
using test::numbered;

// Each call makes a new buffer. Shared pointers compare by address, so two pictures of equal size
// still count as different, which the checks for replaced pictures depend on.
SharedImage picture() { return std::make_shared<const PixelBuffer>(4, 5); }

// One action the grid sent to its owner. The completion is kept uncalled, so a test can look at
// the grid while it waits.
struct Sent {
    std::vector<UUID> ids;
    BatchClipAction action;
    std::function<void()> completion;
};

struct BatchGridViewControllerTest : ::testing::Test, test::WithApplication {
    void SetUp() override {
        host.resize(800, 600);
        host.show();
    }
    void TearDown() override {
        // Many tests end with the grid already gone. The QPointer is null then, and deleting null
        // does nothing.
        delete grid.data();
        test::KitClock::flush();
    }

    // Keeps the state in `strip` with fresh pictures before the grid is built, so tests have to
    // compare with `strip` and not with what they passed in. Without `animated` the grid stands in
    // its final state at once.
    BatchGridViewController& open(BatchStripState made, bool animated = false) {
        strip = std::move(made);
        for (auto& clip : strip.clips) clip.thumbnail = picture();
        grid = new BatchGridViewController(strip, clock.scheduler);
        grid->feedback = {[this] { ++selectionTicks; }, [this](ImpactFeedbackStyle) { ++impacts; }};
        grid->onClipAction = [this](const std::vector<UUID>& ids, const BatchClipAction& action,
                                    std::function<void()> completion) {
            sent.push_back({ids, action, std::move(completion)});
        };
        grid->present(&host, animated);
        return *grid;
    }
    void enterSelectMode() {
        grid->selectTapped();
        // Long enough for the action bar to finish its slide, so positions read afterwards are
        // final.
        clock.advance(310ms);
    }
    // Works like a tap on each cell in turn. In select mode a tap toggles, so picking the same
    // index twice takes it out again.
    void pick(std::initializer_list<std::size_t> indices) {
        for (auto i : indices) grid->cellTapped(strip.clips[i].id);
    }
    std::string title() const { return grid->titleLabel()->text().toStdString(); }

    test::KitClock clock;
    QWidget host;
    BatchStripState strip;
    QPointer<BatchGridViewController> grid;
    std::vector<Sent> sent;
    int selectionTicks = 0;
    int impacts = 0;
};

TEST_F(BatchGridViewControllerTest, ShowsOneCellPerItemInStripOrder) {
    BatchStripState made = makeStrip(4);
    made.syncLook = true;
    made.clips[2].followsLook = false;
    open(made);
    EXPECT_EQ(grid->geometry(), host.rect());
    const auto cells = grid->cells();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(grid->tiles().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const BatchGridTile& tile = cells[i]->tile();
        EXPECT_EQ(tile.image, strip.clips[i].thumbnail);
        EXPECT_EQ(tile.length, strip.clips[i].length);
        // An own look takes both a linked batch and a clip that does not follow it, which here is
        // clip 2 alone.
        EXPECT_EQ(tile.hasOwnLook, i == 2);
        EXPECT_EQ(tile.label, clipAccessibilityLabel(strip.clips[i], i, strip));
    }
    EXPECT_EQ(title(), numbered("batch.grid.title_clips", 4));
    EXPECT_EQ(grid->selectButton()->text().toStdString(), localized("projects.menu.select"));
    EXPECT_FALSE(grid->closeButton()->isHidden());
    EXPECT_TRUE(grid->selectAllButton()->isHidden());
    // 800 pt wide: four columns of cells 4 wide by 5 high.
    EXPECT_EQ(cells[3]->x(), int(std::lround(3 * ((800 - 3) / 4.0 + 1))));
    // Four columns have three gaps, so a cell is 797 / 4 = 199.25 wide. The fourth starts at 3 *
    // 200.25 = 600.75, rounded to 601, and the height is 199.25 / 0.8, rounded to 249.
    EXPECT_EQ(cells[0]->height(), int(std::round((800 - 3) / 4.0 / 0.8)));
    EXPECT_EQ(grid->actionBar()->y(), 600) << "the bar waits below the screen while browsing";

    strip.syncLook = false;
    grid->apply(strip, true);
    EXPECT_FALSE(grid->cell(strip.clips[2].id)->tile().hasOwnLook) << "own looks only count in a linked batch";
}

// Cells are matched by ID, not by position. The update swaps the first two clips, drops the last
// and changes one picture, and the cell of old clip 1 has to survive all three and move to the
// front.
TEST_F(BatchGridViewControllerTest, UpdatesKeepCellsAndFollowTheStrip) {
    open(makeStrip(4));
    BatchGridCell* kept = grid->cell(strip.clips[1].id);
    BatchStripState next = strip;
    std::swap(next.clips[0], next.clips[1]);
    next.clips.pop_back();
    next.clips[0].thumbnail = picture();
    grid->apply(next, true);
    EXPECT_EQ(grid->cell(next.clips[0].id), kept) << "a changed item is configured again, not replaced";
    EXPECT_EQ(kept->tile().image, next.clips[0].thumbnail);
    EXPECT_EQ(grid->tiles().size(), 3u);
    EXPECT_EQ(grid->cells().front(), kept);
    // `strip` is still the old state, so its last clip is the one that the update dropped.
    EXPECT_EQ(grid->cell(strip.clips[3].id), nullptr);
    // The order in the list is not enough; the cells also have to have changed places on screen.
    EXPECT_LT(kept->x(), grid->cell(next.clips[1].id)->x());
}

TEST_F(BatchGridViewControllerTest, ReplacedPicturesCrossDissolveOnce) {
    open(makeStrip(3));
    BatchStripState next = strip;
    next.clips[1].thumbnail = picture();
    grid->apply(next, true);
    EXPECT_TRUE(grid->isCrossDissolving());
    clock.advance(360ms);
    EXPECT_FALSE(grid->isCrossDissolving());

    // `next` carries over the pictures of the step before, so the length is all that differs now.
    // A dissolve starts on a changed picture, not on just any changed tile.
    next.clips[0].length = 99;
    grid->apply(next, true);
    EXPECT_FALSE(grid->isCrossDissolving()) << "no picture changed";
    next.clips[2].thumbnail = picture();
    grid->apply(next, false);
    EXPECT_FALSE(grid->isCrossDissolving()) << "not animated";
}

// A live picture replaces the strip's own for the current item, and is ignored for another one.
// While the state says thumbnails are rendering, cells keep the pictures they had, so a
// half-finished batch does not flicker through mixed looks. Once the flag is off, the new pictures
// come in.
TEST_F(BatchGridViewControllerTest, LiveRenderWinsForTheCurrentItemAndOldPicturesStayWhileRendering) {
    open(makeStrip(3));
    const SharedImage live = picture();
    grid->setLiveThumbnail(live, strip.clips[1].id);
    EXPECT_EQ(grid->cell(strip.clips[1].id)->tile().image, strip.clips[1].thumbnail) << "not the current item";
    grid->setLiveThumbnail(live, strip.currentID);
    EXPECT_EQ(grid->cell(strip.currentID)->tile().image, live);

    BatchStripState rendering = strip;
    rendering.isRenderingThumbnails = true;
    // The new pictures differ from the old by address, so the checks below can tell which set a
    // cell shows.
    for (auto& clip : rendering.clips) clip.thumbnail = picture();
    grid->apply(rendering, false);
    EXPECT_EQ(grid->cell(strip.currentID)->tile().image, live);
    EXPECT_EQ(grid->cell(strip.clips[2].id)->tile().image, strip.clips[2].thumbnail);
    rendering.isRenderingThumbnails = false;
    grid->apply(rendering, false);
    EXPECT_EQ(grid->cell(strip.clips[2].id)->tile().image, rendering.clips[2].thumbnail);
}

TEST_F(BatchGridViewControllerTest, HeaderNamesTheModeAndTheSelection) {
    open(makeStrip(3, "photo"));
    enterSelectMode();
    EXPECT_TRUE(grid->isSelecting());
    EXPECT_EQ(title(), localized("batch.grid.select_photos"));
    EXPECT_EQ(grid->selectButton()->text().toStdString(), localized("batch.export.done"));
    EXPECT_EQ(grid->selectAllButton()->text().toStdString(), localized("batch.grid.all_photos"));
    EXPECT_TRUE(grid->closeButton()->isHidden());
    EXPECT_FALSE(grid->selectAllButton()->isHidden());
    EXPECT_EQ(grid->actionBar()->y(), 600 - 58) << "the bar slid in";

    pick({1});
    EXPECT_EQ(title(), localized("batch.grid.selected_photo"));
    EXPECT_TRUE(grid->cell(strip.clips[1].id)->tile().isPicked);
    pick({2});
    EXPECT_EQ(title(), numbered("batch.grid.selected_photos", 2));
    // This third pick completes the selection of 3, and the button changes from picking all to
    // picking none. Taking one item out again is enough to change it back.
    pick({0});
    EXPECT_EQ(grid->selectAllButton()->text().toStdString(), localized("batch.grid.none_photos"));
    pick({0});
    EXPECT_EQ(grid->selectAllButton()->text().toStdString(), localized("batch.grid.all_photos"));
    // One tick for each of the four cell taps; entering select mode adds none.
    EXPECT_EQ(selectionTicks, 4);

    // The same button that enters select mode leaves it, dropping the picks on the way.
    grid->selectTapped();
    clock.advance(310ms);
    EXPECT_FALSE(grid->isSelecting());
    EXPECT_TRUE(grid->selectedIDs().empty());
    EXPECT_EQ(title(), numbered("batch.grid.title_photos", 3));
    EXPECT_EQ(grid->actionBar()->y(), 600);
}

// With some but not all items picked, the first tap fills the selection up instead of clearing it.
// The three ticks are the one pick and the two taps on the button.
TEST_F(BatchGridViewControllerTest, SelectAllPicksEverythingOrNothing) {
    open(makeStrip(3));
    enterSelectMode();
    pick({1});
    grid->selectAllTapped();
    EXPECT_EQ(grid->selectedIDs().size(), 3u);
    EXPECT_EQ(grid->selectAllButton()->text().toStdString(), localized("batch.grid.none_clips"));
    grid->selectAllTapped();
    EXPECT_TRUE(grid->selectedIDs().empty());
    EXPECT_EQ(title(), localized("batch.grid.select_clips"));
    EXPECT_EQ(selectionTicks, 3);
}

// Both picked clips, 2 and 3, are missing from the new state. Their IDs have to leave the
// selection, or the title would count items that no longer exist and the bar would offer to remove
// them.
TEST_F(BatchGridViewControllerTest, StripWithoutThePickedItemsPrunesTheSelection) {
    open(makeStrip(4));
    enterSelectMode();
    pick({2, 3});
    BatchStripState next = strip;
    next.clips.resize(2);
    grid->apply(next, true);
    EXPECT_TRUE(grid->selectedIDs().empty());
    EXPECT_EQ(title(), localized("batch.grid.select_clips"));
    EXPECT_FALSE(grid->actionBar()->removeButton()->isEnabled());
}

TEST_F(BatchGridViewControllerTest, ActionBarFollowsTheSelectionAndTheBatch) {
    BatchStripState made = makeStrip(3);
    made.canPasteGrade = true;
    open(made);
    enterSelectMode();
    BatchGridActionBar* bar = grid->actionBar();
    EXPECT_FALSE(bar->pasteButton()->isEnabled());
    EXPECT_FALSE(bar->exportButton()->isEnabled());
    EXPECT_TRUE(bar->ownLookButton()->isHidden()) << "a batch that does not link its looks has no own look";
    pick({0});
    EXPECT_TRUE(bar->pasteButton()->isEnabled());
    EXPECT_TRUE(bar->removeButton()->isEnabled());

    bar->pasteButton()->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ids, std::vector<UUID>{strip.clips[0].id});
    EXPECT_TRUE(std::holds_alternative<pasteGrade>(sent[0].action));
    EXPECT_TRUE(grid->isSelecting()) << "the grid waits for the owner";
    // Only the completion plays the tap and ends select mode, so an owner that asks for a
    // confirmation first can leave the selection standing meanwhile.
    sent[0].completion();
    EXPECT_EQ(impacts, 1);
    EXPECT_FALSE(grid->isSelecting());
    EXPECT_TRUE(grid->selectedIDs().empty());
}

// Clips 1 and 3 have a look of their own. If the selection holds a follower, the button parts the
// followers: of 3, 0 and 1 only clip 0 is sent, as the others are already apart. If it holds only
// keepers, the button links them back.
TEST_F(BatchGridViewControllerTest, OwnLookPartsFollowersOrRelinksKeepers) {
    BatchStripState made = makeStrip(4);
    made.syncLook = true;
    made.clips[1].followsLook = false;
    made.clips[3].followsLook = false;
    open(made);
    enterSelectMode();
    BatchGridActionBar* bar = grid->actionBar();
    EXPECT_FALSE(bar->ownLookButton()->isHidden());
    EXPECT_EQ(bar->ownLookButton()->text().toStdString(), localized("batch.grid.own_look"));
    pick({3, 0, 1});
    EXPECT_EQ(bar->ownLookButton()->text().toStdString(), localized("batch.grid.own_look"));
    bar->ownLookButton()->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ids, std::vector<UUID>{strip.clips[0].id}) << "only the followers part from the look";
    EXPECT_EQ(sent[0].action, BatchClipAction(setOwnLook{true}));
    sent[0].completion();

    // The strip was not changed in between, so clips 1 and 3 still have their own look. The
    // completion ended select mode, so it has to be entered anew.
    enterSelectMode();
    pick({3, 1});
    EXPECT_EQ(bar->ownLookButton()->text().toStdString(), localized("batch.grid.follow_look"));
    bar->ownLookButton()->click();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].ids, (std::vector<UUID>{strip.clips[1].id, strip.clips[3].id})) << "in strip order";
    EXPECT_EQ(sent[1].action, BatchClipAction(setOwnLook{false}));
}

TEST_F(BatchGridViewControllerTest, CompletionAfterTheGridIsGoneOnlyPlaysFeedback) {
    open(makeStrip(3));
    enterSelectMode();
    pick({1});
    grid->actionBar()->removeButton()->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<removeFromBatch>(sent[0].action));
    // The owner may finish long after the grid was closed. The completion therefore has to cope
    // without the grid, and the feedback still plays because the counter belongs to the fixture.
    delete grid.data();
    sent[0].completion();
    EXPECT_EQ(impacts, 1);
}

TEST_F(BatchGridViewControllerTest, TapWhileBrowsingClosesThenOpensTheItem) {
    open(makeStrip(3));
    std::vector<UUID> selected;
    grid->onSelect = [&](const UUID& id) { selected.push_back(id); };
    grid->cellTapped(strip.clips[2].id);
    EXPECT_TRUE(grid->isBeingDismissed());
    EXPECT_TRUE(selected.empty()) << "only once the grid is gone";
    // A second tap while the grid is closing has to be ignored; otherwise two items would be
    // opened, or the wrong one.
    grid->cellTapped(strip.clips[1].id);
    clock.advance(400ms);
    EXPECT_EQ(selected, std::vector<UUID>{strip.clips[2].id});
    // Being dismissed and being deleted are two steps: the clock ends the animation, and the flush
    // carries out the deletion.
    test::KitClock::flush();
    EXPECT_FALSE(grid) << "a dismissed grid goes";
}

TEST_F(BatchGridViewControllerTest, ExportClosesTheGridWithThePickedItems) {
    open(makeStrip(4));
    std::vector<std::vector<UUID>> exported;
    grid->onExportSelected = [&](const std::vector<UUID>& ids) { exported.push_back(ids); };
    enterSelectMode();
    // The closure is called directly, because the button is disabled without a selection and a
    // click would never reach it.
    grid->actionBar()->onExport();
    EXPECT_EQ(impacts, 0);
    EXPECT_FALSE(grid->isBeingDismissed()) << "nothing picked, nothing to export";
    pick({3, 1});
    grid->actionBar()->exportButton()->click();
    EXPECT_EQ(impacts, 1);
    clock.advance(400ms);
    ASSERT_EQ(exported.size(), 1u);
    // Picked as 3 then 1 but handed over as 1 then 3: the order of the strip counts, not the order
    // of the taps.
    EXPECT_EQ(exported[0], (std::vector<UUID>{strip.clips[1].id, strip.clips[3].id}));
}

TEST_F(BatchGridViewControllerTest, EmptySendOnlyLeavesSelectMode) {
    open(makeStrip(3));
    enterSelectMode();
    // Called past the disabled button again. With nothing picked there is no action to send and so
    // no completion to wait for, and select mode ends at once.
    grid->actionBar()->onRemove();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(grid->isSelecting());
}

TEST_F(BatchGridViewControllerTest, BrowsingMenuIsTheOwnersAndSelectModeHasItsOwn) {
    BatchStripState made = makeStrip(4);
    open(made);
    EXPECT_EQ(grid->menu(strip.clips[0].id), nullptr) << "no provider, no menu";
    std::vector<UUID> asked;
    grid->menuProvider = [&](const UUID& id, QWidget* parent) {
        asked.push_back(id);
        return clipMenu(strip, id, false, {}, parent, parent);
    };
    // The test owns the menus it asks for, although they have a parent. Being locals, they are
    // deleted before TearDown deletes the grid, and a deleted child leaves its parent's list, so
    // nothing is deleted twice.
    std::unique_ptr<QMenu> browsing(grid->menu(strip.clips[1].id));
    ASSERT_TRUE(browsing);
    EXPECT_EQ(asked, std::vector<UUID>{strip.clips[1].id});
    // An ID that is not in the strip gives no menu and does not reach the provider either, which
    // the count of `asked` at the end confirms.
    EXPECT_EQ(grid->menu(UUID::random()), nullptr);

    // In select mode the menu acts on the whole selection if its item is picked, and on that item
    // alone if not. With 0 and 2 picked, item 3 gets a menu titled with its number, 4, while item
    // 2 gets one for 2 clips.
    enterSelectMode();
    pick({0, 2});
    std::unique_ptr<QMenu> single(grid->menu(strip.clips[3].id));
    EXPECT_EQ(single->title().toStdString(), numbered("batch.export.clip_number", 4));
    ASSERT_EQ(single->actions().size(), 2);
    EXPECT_FALSE(single->actions()[0]->isEnabled()) << "nothing to paste";
    EXPECT_TRUE(single->actions()[1]->property("destructive").toBool());
    single->actions()[1]->trigger();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ids, std::vector<UUID>{strip.clips[3].id}) << "an unpicked item alone";
    EXPECT_TRUE(std::holds_alternative<removeFromBatch>(sent[0].action));

    // The completion of the first action was never called, so select mode and the picks 0 and 2
    // are still in place here.
    std::unique_ptr<QMenu> many(grid->menu(strip.clips[2].id));
    EXPECT_EQ(many->title().toStdString(), numbered("batch.grid.title_clips", 2));
    many->actions()[1]->trigger();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].ids, (std::vector<UUID>{strip.clips[0].id, strip.clips[2].id}));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(BatchGridViewControllerTest, PresentsAndDismissesThroughTheTransition) {
    open(makeStrip(3), true);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_DOUBLE_EQ(grid->backdropAlpha(), 0);
    EXPECT_DOUBLE_EQ(grid->contentAlpha(), 0);
    EXPECT_DOUBLE_EQ(grid->collectionOffset(), 10);
    // At 150 ms the backdrop is done and the content still on its way. The next step brings the
    // total to 390 ms, past the transition's 360 ms, and all values have to rest exactly at their
    // ends.
    clock.advance(150ms);
    EXPECT_DOUBLE_EQ(grid->backdropAlpha(), 1) << "the backdrop darkens first";
    EXPECT_LT(grid->contentAlpha(), 1);
    clock.advance(240ms);
    EXPECT_DOUBLE_EQ(grid->contentAlpha(), 1);
    EXPECT_DOUBLE_EQ(grid->collectionOffset(), 0);
    // The fade's graphics effect must be gone once the animation ends, as Qt would otherwise go on
    // drawing the whole collection through it.
    EXPECT_EQ(grid->collectionView()->graphicsEffect(), nullptr);
    EXPECT_EQ(grid->collectionView()->y(), 56);

    int done = 0;
    grid->dismiss(true, [&] { ++done; });
    EXPECT_EQ(grid->presentingWidget(), &host);
    // Closing runs in the opposite order: at 190 ms the content is gone and the backdrop still
    // full. The completion comes with the backdrop's end, within 350 ms in all.
    clock.advance(190ms);
    EXPECT_DOUBLE_EQ(grid->contentAlpha(), 0);
    EXPECT_DOUBLE_EQ(grid->backdropAlpha(), 1) << "the content goes first";
    EXPECT_EQ(done, 0);
    clock.advance(160ms);
    EXPECT_EQ(done, 1);
    test::KitClock::flush();
    EXPECT_FALSE(grid);
}

TEST_F(BatchGridViewControllerTest, HairlineShowsOnceTheGridScrolls) {
    open(makeStrip(20));
    QScrollBar* bar = grid->collectionView()->verticalScrollBar();
    // 20 items in four columns make five rows of 249 with four gaps, 1249 in all, which is more
    // than the host's 600. Without room to scroll, the values set below would be cut to the
    // maximum and prove nothing.
    ASSERT_GT(bar->maximum(), 10);
    // A scroll of 2 is still too small for the line to show, and 10 is enough. Each step waits 250
    // ms so that a fade has ended before the alpha is read.
    bar->setValue(2);
    clock.advance(250ms);
    EXPECT_DOUBLE_EQ(grid->headerRule()->alpha(), 0);
    bar->setValue(10);
    clock.advance(250ms);
    EXPECT_DOUBLE_EQ(grid->headerRule()->alpha(), 1);
    bar->setValue(0);
    clock.advance(250ms);
    EXPECT_DOUBLE_EQ(grid->headerRule()->alpha(), 0);
}

TEST_F(BatchGridViewControllerTest, ClicksPickAndRightClicksOpenTheMenu) {
    open(makeStrip(3));
    enterSelectMode();
    BatchGridCell* second = grid->cell(strip.clips[1].id);
    // Goes through real mouse events, where the other tests call cellTapped, and so covers the
    // path from the cell to the grid.
    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    EXPECT_TRUE(grid->selectedIDs().contains(strip.clips[1].id));

    // The context menu event is built by hand and sent straight to the cell, with the same point
    // in the cell's and in the screen's coordinates.
    QContextMenuEvent press(QContextMenuEvent::Mouse, second->rect().center(),
                            second->mapToGlobal(second->rect().center()));
    QCoreApplication::sendEvent(second, &press);
    const auto menus = grid->findChildren<QMenu*>();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_TRUE(menus[0]->isVisible());
    EXPECT_EQ(menus[0]->title().toStdString(), numbered("batch.export.clip_number", 2));
    menus[0]->close();
    // The grid is the menu's parent and would otherwise gather one more hidden menu with each
    // right click.
    test::KitClock::flush();
    EXPECT_TRUE(grid->findChildren<QMenu*>().isEmpty()) << "a closed menu goes";
}

// One key press undoes one step. The first drops the selection and stays in the grid, and the
// second starts the dismissal, so a user in select mode does not lose the grid by a single Escape.
TEST_F(BatchGridViewControllerTest, EscapeLeavesSelectModeThenCloses) {
    open(makeStrip(3));
    enterSelectMode();
    pick({1});
    QTest::keyClick(grid.data(), Qt::Key_Escape);
    EXPECT_FALSE(grid->isSelecting());
    EXPECT_TRUE(grid->selectedIDs().empty());
    QTest::keyClick(grid.data(), Qt::Key_Escape);
    EXPECT_TRUE(grid->isBeingDismissed());
    clock.advance(400ms);
    test::KitClock::flush();
    EXPECT_FALSE(grid);
}

TEST_F(BatchGridViewControllerTest, FollowsTheHostsSize) {
    open(makeStrip(6));
    // The grid is a child of the host and has to follow its size by itself. 700 is below the 720
    // that four columns need, so item 3 moves to the start of the second row.
    host.resize(700, 500);
    EXPECT_EQ(grid->size(), QSize(700, 500));
    EXPECT_EQ(grid->cells()[3]->y(), grid->cells()[0]->height() + 1) << "three columns below 720 pt";
    EXPECT_EQ(grid->selectButton()->geometry().right() + 1, 700 - 16);
    const QRect titleFrame = grid->titleLabel()->geometry();
    // right() names the last pixel inside, so 700 - (right() + 1) is the free space on the right.
    // It has to equal the space on the left, even though the buttons beside the title differ in
    // width.
    EXPECT_EQ(titleFrame.left(), 700 - (titleFrame.right() + 1)) << "the title stays centred";
}

} // namespace
} // namespace tw
