/*
 * Checks the building blocks of the batch grid apart from its controller: column and cell sizes,
 * the cell's texts, marks and press dim, the action bar's layout and states, and the transition's
 * fallback. Geometry and length texts are plain calculations run over tables of cases. The widget
 * fixtures take WithApplication as a base so that their widget members can be built. Animations
 * run on a KitClock scheduler, so a test moves time forward itself and then reads the alpha
 * reached.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridActionBar.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridCell.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridGeometry.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridShade.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridTransition.h"
#include "Platform/Foundation/Localizer.h"

#include "BatchGridTestSupport.h"
#include "KitApplication.h"
#include "KitClock.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace tw {
namespace {

using namespace std::chrono_literals;

// The column count is the width divided by 180, rounded down, but at least three: 719 gives 3, 720
// gives 4, 900 gives 5, and a width of 0 still gives 3.
TEST(BatchGridGeometry, AddsAColumnEvery180PointsFromThree) {
    const std::vector<std::pair<double, int>> cases{{320, 3}, {719, 3}, {720, 4}, {899, 4}, {900, 5}, {0, 3}};
    for (const auto& [width, columns] : cases) EXPECT_EQ(BatchGridGeometry{width}.columns(), columns) << width;
    // Three columns have two gaps of 1 between them, so 401 leaves 399, or 133 a cell. The height
    // is 133 / 0.8 = 166.25, rounded to 166. Item 3 starts the second row at y = 167, and item 2
    // sits at x = 2 * 134 = 268. Four items fill two rows with one gap, 333 in all.
    const BatchGridGeometry geometry{401};
    EXPECT_DOUBLE_EQ(geometry.cellWidth(), 133);
    EXPECT_DOUBLE_EQ(geometry.cellHeight(), std::round(133 / 0.8));
    const auto fourth = geometry.frame(3);
    EXPECT_DOUBLE_EQ(fourth.x, 0);
    EXPECT_DOUBLE_EQ(fourth.y, geometry.cellHeight() + 1);
    EXPECT_DOUBLE_EQ(geometry.frame(2).x, 268);
    EXPECT_DOUBLE_EQ(geometry.contentHeight(4), 2 * geometry.cellHeight() + 1);
}

// Seconds are rounded before they are split, so 59.5 becomes 60 and reads 1:00, not 0:60. Minutes
// run past the hour: 4503 is 75 * 60 + 3. Values that are not finite or lie below zero read 0:00.
TEST(BatchGridCell, LengthReadsInWholeSecondsWithUncappedMinutes) {
    const std::vector<std::pair<double, std::string>> cases{
        {59.5, "1:00"}, {0.4, "0:00"}, {4503, "75:03"}, {61.49, "1:01"}, {9.5, "0:10"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"}, {std::numeric_limits<double>::infinity(), "0:00"},
        {-3, "0:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(BatchGridCell::lengthText(seconds).toStdString(), text);
}

// The parent owns the cell. Members are destroyed in reverse order, so the parent and its cell go
// before the clock whose scheduler the cell was given.
struct BatchGridCellTest : ::testing::Test, test::WithApplication {
    test::KitClock clock;
    QWidget parent;
    BatchGridCell* cell = new BatchGridCell(clock.scheduler, &parent);
};

TEST_F(BatchGridCellTest, ShowsWhatTheTileSays) {
    cell->resize(133, 166);
    BatchGridTile tile;
    tile.label = "Clip 1 of 3";
    tile.hasOwnLook = true;
    cell->configure(tile);
    EXPECT_TRUE(cell->lengthLabel()->isHidden()) << "photos have no length";
    EXPECT_FALSE(cell->ownLookIcon()->isHidden());
    EXPECT_TRUE(cell->checkView()->isHidden());
    EXPECT_TRUE(cell->pickedDim()->isHidden());
    EXPECT_EQ(cell->accessibleName().toStdString(), "Clip 1 of 3");

    // The same tile is changed and configured again, which shows that a reused cell drops marks
    // from its earlier state. A length of 65 reads 1:05.
    tile.length = 65;
    tile.isSelecting = true;
    cell->configure(tile);
    EXPECT_FALSE(cell->lengthLabel()->isHidden());
    EXPECT_EQ(cell->lengthLabel()->text(), "1:05");
    EXPECT_EQ(cell->lengthLabel()->x(), 7);
    // QRect's bottom() and right() name the last pixel inside, one less than the edge, hence the +
    // 1. The label's lower edge is at 159, 7 above the cell's.
    EXPECT_EQ(cell->lengthLabel()->geometry().bottom() + 1, 166 - 7);
    EXPECT_TRUE(cell->ownLookIcon()->isHidden()) << "the pick mark takes the badge's corner in select mode";
    EXPECT_FALSE(cell->checkView()->isHidden());
    EXPECT_EQ(cell->checkView()->geometry().right() + 1, 133 - 7);
    EXPECT_FALSE(cell->showsPickedMark());

    tile.isPicked = true;
    cell->configure(tile);
    EXPECT_TRUE(cell->showsPickedMark());
    EXPECT_FALSE(cell->pickedDim()->isHidden());
    EXPECT_TRUE(cell->accessibleDescription().contains("selected"));
}

TEST_F(BatchGridCellTest, PressDimsBrieflyAndReleaseTaps) {
    cell->resize(100, 125);
    parent.show();
    int taps = 0;
    cell->onTapped = [&] { ++taps; };
    QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(cell->isHighlighted());
    // 60 ms is enough for the dim to reach full strength. After the release the fade is read at
    // 100 ms, where some is left, and at 210 ms, just past its end.
    clock.advance(60ms);
    EXPECT_DOUBLE_EQ(cell->pressDim()->alpha(), 1);
    QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(taps, 1);
    clock.advance(100ms);
    EXPECT_GT(cell->pressDim()->alpha(), 0) << "the dim fades out over 0.2 s";
    clock.advance(110ms);
    EXPECT_DOUBLE_EQ(cell->pressDim()->alpha(), 0);

    QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(50, 50));
    // The cell is 100 wide, so x = 150 lies outside it although the press began inside.
    QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(150, 50));
    EXPECT_EQ(taps, 1) << "a release outside the cell is no tap";
}

struct BatchGridActionBarTest : ::testing::Test, test::WithApplication {
    void SetUp() override { bar.resize(300, 58); }
    BatchGridActionBar bar;
    // Listed in the order the bar lays them out, which the frame checks below rely on.
    std::vector<QToolButton*> buttons() {
        return {bar.pasteButton(), bar.ownLookButton(), bar.exportButton(), bar.removeButton()};
    }
};

// update takes, in order, whether something is picked, whether there is a grade to paste, whether
// the own look button is shown, and that button's text. Without a selection all four buttons are
// off, whatever the other flags say. With one, a missing grade turns off paste alone.
TEST_F(BatchGridActionBarTest, NothingWorksWithoutASelection) {
    bar.update(false, true, true, localized("batch.grid.own_look"));
    for (QToolButton* button : buttons()) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_DOUBLE_EQ(BatchGridActionBar::alphaOf(button), 0.35);
    }
    bar.update(true, false, true, localized("batch.grid.follow_look"));
    EXPECT_FALSE(bar.pasteButton()->isEnabled()) << "nothing to paste";
    EXPECT_DOUBLE_EQ(BatchGridActionBar::alphaOf(bar.pasteButton()), 0.35);
    for (QToolButton* button : {bar.ownLookButton(), bar.exportButton(), bar.removeButton()}) {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_DOUBLE_EQ(BatchGridActionBar::alphaOf(button), 1);
    }
    EXPECT_EQ(bar.ownLookButton()->text().toStdString(), localized("batch.grid.follow_look"));
}

// A width of 300 gives four buttons 75 each. Hiding the own look button leaves three with 100
// each, so the rest close the gap instead of leaving a hole.
TEST_F(BatchGridActionBarTest, VisibleButtonsShareTheWidth) {
    bar.update(true, true, true, "");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons()[i]->geometry(), QRect(i * 75, 4, 75, 50));
    bar.update(true, true, false, "");
    EXPECT_TRUE(bar.ownLookButton()->isHidden());
    EXPECT_EQ(bar.pasteButton()->geometry(), QRect(0, 4, 100, 50));
    EXPECT_EQ(bar.exportButton()->geometry(), QRect(100, 4, 100, 50));
    EXPECT_EQ(bar.removeButton()->geometry(), QRect(200, 4, 100, 50));
}

TEST_F(BatchGridActionBarTest, TapsReachTheClosures) {
    // The buttons have to be enabled first, since click() does nothing on a disabled button.
    bar.update(true, true, true, "");
    std::vector<std::string> tapped;
    bar.onPaste = [&] { tapped.push_back("paste"); };
    bar.onOwnLook = [&] { tapped.push_back("own"); };
    bar.onExport = [&] { tapped.push_back("export"); };
    for (QToolButton* button : buttons()) button->click(); // remove has no closure: skipped
    EXPECT_EQ(tapped, (std::vector<std::string>{"paste", "own", "export"}));
}

// A plain widget is not a grid, so there is nothing to animate. The completion has to run before
// the call returns, as the clock is never moved here; otherwise whoever waits for the end of the
// transition would be left waiting.
TEST(BatchGridTransition, AnythingButTheGridCompletesAtOnce) {
    test::kitApplication();
    test::KitClock clock;
    QWidget host;
    QWidget other(&host);
    int completed = 0;
    (new BatchGridTransition(true, clock.scheduler))->animateTransition(&other, &host, [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(BatchGridTransition::transitionDuration(), 0.36);
    test::KitClock::flush();
}

} // namespace
} // namespace tw
