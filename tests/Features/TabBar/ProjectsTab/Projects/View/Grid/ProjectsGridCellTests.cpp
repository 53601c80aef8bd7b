/*
 * Checks how a grid tile turns taps and menu choices into intents, how it draws itself, and how
 * the grid lays out and reuses its tiles. A shared callback records each intent together with its
 * animation, and the tests compare both. Menu choices mostly go through a helper that clears the
 * record first, while taps pile up in it and are read by position. Drawing is checked by grabbing
 * a card to an image and reading pixels; layout is checked by showing the grid, running the event
 * loop and comparing geometry.
 */
#include "GridFixtures.h"
#include "KitApplication.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridCardView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridSymbols.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsEmptyState.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridCell.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridView.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"
#include "UI/KitColors.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tw {
namespace {

using test::batchOf;
using test::clip;
using test::photo;

// The animation is kept beside the intent because the same intent can be sent in different
// manners, as deleting from the two menus shows.
struct Sent {
    ProjectsGridIntent intent;
    SendAnimation animation;
};

// One menu entry as the user sees it: its title (empty for a divider), its
// role and what choosing it sends.
struct Entry {
    std::string title;
    std::string role;
    std::string symbol;
};

class ProjectsGridCellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }

    // The lambda stores only this, so it may use sent although that member is declared and
    // constructed after it; nothing calls it before a test runs.
    ProjectsGridSend send = [this](ProjectsGridIntent intent, SendAnimation animation) {
        sent.push_back({std::move(intent), animation});
    };
    std::vector<Sent> sent;

    static std::vector<Entry> entries(const QMenu& menu) {
        std::vector<Entry> out;
        // Dividers are kept as entries with an empty title, so positions in the result match
        // positions in the menu. A role or symbol property that was never set reads as an empty
        // string.
        for (const QAction* action : menu.actions())
            out.push_back({action->isSeparator() ? std::string() : action->text().toStdString(),
                           action->property(kMenuRoleProperty).toString().toStdString(),
                           action->property(kMenuSymbolProperty).toString().toStdString()});
        return out;
    }

    // Chooses the entry at `index` of a fresh menu of the cell and returns what it sent.
    Sent choose(ProjectsGridCell& cell, ProjectMenuPlace place, int index) {
        // The menu is made without a parent, so the unique_ptr is what deletes it.
        std::unique_ptr<QMenu> menu(cell.makeMenu(place, nullptr));
        sent.clear();
        // The index counts dividers too. Triggering the action directly runs its handler without
        // putting the menu on screen.
        menu->actions().at(index)->trigger();
        EXPECT_EQ(sent.size(), 1u);
        // Returned by value, so the result stays usable after the next call clears the record.
        return sent.back();
    }
};

TEST_F(ProjectsGridCellTest, ProjectCaptionShowsDateAndSizeOrNA) {
    ProjectsGridCell cell(send);
    // 1536 / 1000 = 1.536, which is shown with one decimal as "1.5 kB"; a binary unit would have
    // given 1.5 from 1536 / 1024 as well, but the label is the decimal one.
    const auto known = photo(1536);
    cell.setItem({ProjectsGridItem::project{known}}, {});
    EXPECT_EQ(cell.dateText().toStdString(), captionDateText(known.creationDate));
    EXPECT_EQ(cell.sizeText(), QStringLiteral("1.5 kB"));
    // The same cell is given a second item, so a size left over from the first would show up here
    // instead of "N/A".
    cell.setItem({ProjectsGridItem::project{photo()}}, {});
    EXPECT_EQ(cell.sizeText(), QStringLiteral("N/A"));
    EXPECT_TRUE(cell.nameText().isEmpty());
}

TEST_F(ProjectsGridCellTest, ProjectMenusHoldTheSameEntriesButDeleteDiffersInAnimation) {
    ProjectsGridCell cell(send);
    const auto project = clip(10);
    cell.setItem({ProjectsGridItem::project{project}}, {});
    // With the dividers at 1 and 4, Select is entry 0, Duplicate 2, Change media 3 and Delete 5.
    // The calls to choose() below rely on these positions.
    const std::vector<Entry> expected{
        {localized("projects.menu.select"), "cancel", "checkmark.circle"},
        {"", "", ""},
        {localized("projects.menu.duplicate"), "cancel", "plus.square.on.square"},
        {localized("projects.menu.change_media"), "cancel", "photo"},
        {"", "", ""},
        {localized("projects.menu.delete"), "destructive", "trash"},
    };
    // One table serves both places, so an entry added to only one of the menus fails the size
    // check.
    for (const auto place : {ProjectMenuPlace::contextMenu, ProjectMenuPlace::moreMenu}) {
        std::unique_ptr<QMenu> menu(cell.makeMenu(place, nullptr));
        const auto shown = entries(*menu);
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(shown[i].title, expected[i].title) << i;
            EXPECT_EQ(shown[i].role, expected[i].role) << i;
            EXPECT_EQ(shown[i].symbol, expected[i].symbol) << i;
        }
    }

    const auto select = choose(cell, ProjectMenuPlace::contextMenu, 0);
    EXPECT_TRUE(std::holds_alternative<GridIntents::selectTapped>(select.intent));
    EXPECT_EQ(select.animation, SendAnimation::animated);
    const auto duplicate = choose(cell, ProjectMenuPlace::moreMenu, 2);
    ASSERT_TRUE(std::holds_alternative<GridIntents::copyProject>(duplicate.intent));
    EXPECT_EQ(std::get<GridIntents::copyProject>(duplicate.intent).value.id, project.id);
    EXPECT_EQ(duplicate.animation, SendAnimation::spring);
    const auto change = choose(cell, ProjectMenuPlace::moreMenu, 3);
    EXPECT_TRUE(std::holds_alternative<GridIntents::changeMedia>(change.intent));
    EXPECT_EQ(change.animation, SendAnimation::spring);

    // The caption's more menu is filled as it opens, from the item shown then.
    QMenu* more = cell.moreButton()->menu();
    ASSERT_NE(more, nullptr);
    // Emitting the signal by hand fills the menu as opening it would, without a popup appearing
    // during the test.
    more->aboutToShow();
    ASSERT_EQ(more->actions().size(), 6);
    sent.clear();
    more->actions().at(5)->trigger();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<GridIntents::deleteProject>(sent[0].intent));
    // The same delete is sent plain from the more menu and animated from the context menu; the
    // checks below repeat this on fresh menus for both places.
    EXPECT_EQ(sent[0].animation, SendAnimation::plain);
    more->aboutToShow();
    EXPECT_EQ(more->actions().size(), 6) << "opening again does not add the entries twice";

    const auto contextDelete = choose(cell, ProjectMenuPlace::contextMenu, 5);
    ASSERT_TRUE(std::holds_alternative<GridIntents::deleteProject>(contextDelete.intent));
    EXPECT_EQ(std::get<GridIntents::deleteProject>(contextDelete.intent).value.id, project.id);
    EXPECT_EQ(contextDelete.animation, SendAnimation::animated);
    const auto moreDelete = choose(cell, ProjectMenuPlace::moreMenu, 5);
    ASSERT_TRUE(std::holds_alternative<GridIntents::deleteProject>(moreDelete.intent));
    EXPECT_EQ(moreDelete.animation, SendAnimation::plain);
}

TEST_F(ProjectsGridCellTest, BatchMenuTakesItsTextsFromTheFirstMember) {
    ProjectsGridCell cell(send);
    // The batch mixes a photo and a clip with the photo first, so the wording is that for photos,
    // while the count of 2 covers both members.
    const auto photos = batchOf({photo(), clip(3)});
    cell.setItem({photos}, {});
    EXPECT_EQ(cell.nameText(), QStringLiteral("Summer"));
    std::unique_ptr<QMenu> menu(cell.makeMenu(ProjectMenuPlace::contextMenu, nullptr));
    const auto shown = entries(*menu);
    const std::vector<std::string> titles{
        localized("projects.menu.select"),
        "",
        formatLocalized(localized("projects.batch_menu.export_photos"), {"2"}),
        localized("projects.batch_menu.add_photos"),
        localized("projects.batch_menu.rename"),
        localized("projects.batch_menu.ungroup"),
        "",
        localized("projects.batch_menu.delete"),
    };
    ASSERT_EQ(shown.size(), titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(shown[i].title, titles[i]) << i;
    EXPECT_EQ(shown.back().role, "destructive");

    const auto clips = batchOf({clip(3), clip(4), clip(5)});
    cell.setItem({clips}, {});
    std::unique_ptr<QMenu> clipMenu(cell.makeMenu(ProjectMenuPlace::moreMenu, nullptr));
    // Entries 2 and 3 are the ones whose wording depends on the kind of the first member; here
    // that is a clip, and the count is 3.
    EXPECT_EQ(entries(*clipMenu)[2].title, formatLocalized(localized("projects.batch_menu.export_clips"), {"3"}));
    EXPECT_EQ(entries(*clipMenu)[3].title, localized("projects.batch_menu.add_clips"));

    // Each entry sends its action with the batch's id, each in its own manner.
    struct Expected {
        int index;
        std::size_t intent;
        SendAnimation animation;
    };
    // The expected intent is given as the index of its alternative in the variant, taken from a
    // default-made value, so the table stays right if the alternatives are reordered. Entries 1
    // and 6 are dividers, and 0 is Select, which carries no batch.
    const std::vector<Expected> sends{
        {2, ProjectsGridIntent(GridIntents::exportBatchTapped{}).index(), SendAnimation::disabled},
        {3, ProjectsGridIntent(GridIntents::addClipsTapped{}).index(), SendAnimation::plain},
        {4, ProjectsGridIntent(GridIntents::renameBatchTapped{}).index(), SendAnimation::plain},
        {5, ProjectsGridIntent(GridIntents::ungroupBatchTapped{}).index(), SendAnimation::spring},
        {7, ProjectsGridIntent(GridIntents::deleteBatchTapped{}).index(), SendAnimation::plain},
    };
    for (const auto& expected : sends) {
        const auto chosen = choose(cell, ProjectMenuPlace::contextMenu, expected.index);
        EXPECT_EQ(chosen.intent.index(), expected.intent) << expected.index;
        EXPECT_EQ(chosen.animation, expected.animation) << expected.index;
        std::visit(
            [&](const auto& intent) {
                // The visitor is compiled for every alternative, and the requires test keeps the
                // comparison to those whose value can be compared with a batch id. The others
                // compile to nothing.
                if constexpr (requires { intent.value == clips.group.id; }) {
                    EXPECT_EQ(intent.value, clips.group.id) << expected.index;
                }
            },
            chosen.intent);
    }
}

TEST_F(ProjectsGridCellTest, TapOpensOutsideSelectionModeAndTogglesInside) {
    ProjectsGridCell cell(send);
    // The cell gets a size first, so that its card has an area for the mouse click to land in.
    cell.resize(160, 190);
    const auto project = clip(8);
    cell.setItem({ProjectsGridItem::project{project}}, {});
    QTest::mouseClick(cell.card(), Qt::LeftButton);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<GridIntents::projectSelected>(sent[0].intent));
    EXPECT_EQ(std::get<GridIntents::projectSelected>(sent[0].intent).value.id, project.id);
    EXPECT_EQ(sent[0].animation, SendAnimation::plain);

    // The first field turns selection mode on and the second holds the marked ids. The same
    // project in the same cell now toggles instead of opening.
    cell.setItem({ProjectsGridItem::project{project}}, GridSelection{true, {}});
    QTest::mouseClick(cell.card(), Qt::LeftButton);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_TRUE(std::holds_alternative<GridIntents::toggleProjectSelection>(sent[1].intent));
    EXPECT_EQ(std::get<GridIntents::toggleProjectSelection>(sent[1].intent).value, project.id);
    EXPECT_EQ(sent[1].animation, SendAnimation::animated);

    const auto batch = batchOf({clip(1), clip(2)});
    cell.setItem({batch}, {});
    // The batch is tapped through the method instead of the mouse. The record is not cleared, so
    // these two intents land at positions 2 and 3.
    cell.tap();
    cell.setItem({batch}, GridSelection{true, {}});
    cell.tap();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<GridIntents::batchTapped>(sent[2].intent));
    EXPECT_EQ(sent[2].animation, SendAnimation::plain);
    ASSERT_TRUE(std::holds_alternative<GridIntents::toggleBatchSelection>(sent[3].intent));
    EXPECT_EQ(std::get<GridIntents::toggleBatchSelection>(sent[3].intent).value, batch.group.id);
    EXPECT_EQ(sent[3].animation, SendAnimation::animated);
}

TEST_F(ProjectsGridCellTest, SelectedCardIsTintedAndOutlinedWithMain) {
    ProjectsGridCell cell(send);
    cell.resize(160, 190);
    const auto project = photo();
    cell.setItem({ProjectsGridItem::project{project}}, GridSelection{true, {project.id}});
    const QImage marked = cell.card()->grab().toImage();
    // Selection mode stays on and only the mark is dropped, so the two images differ by nothing
    // but the marking.
    cell.setItem({ProjectsGridItem::project{project}}, GridSelection{true, {}});
    const QImage plain = cell.card()->grab().toImage();

    const QColor main = assetColor(AssetColor::main);
    const QPoint centre(marked.width() / 2, marked.height() / 2);
    const QColor tinted = marked.pixelColor(centre);
    const QColor gray = plain.pixelColor(centre);
    // The tint moves the gray tile toward Main; the outline is Main itself.
    EXPECT_LT(std::abs(tinted.green() - main.green()), std::abs(gray.green() - main.green()));
    // The middle of the top row lies on the outline and far from the corners. The tolerance of 40
    // leaves room for edge pixels that are blended.
    const QColor edge = marked.pixelColor(marked.width() / 2, 0);
    EXPECT_NEAR(edge.green(), main.green(), 40);
    EXPECT_NEAR(edge.red(), main.red(), 40);
}

TEST_F(ProjectsGridCellTest, PreviewFillsTheCard) {
    ProjectsGridCell cell(send);
    cell.resize(160, 190);
    auto project = photo();
    project.previewImage = test::still(0, 0, 1, 4, 4);  // square: cut at top and bottom
    cell.setItem({ProjectsGridItem::project{project}}, {});
    const QImage shown = cell.card()->grab().toImage();
    // The points lie 20 pixels in from the top, the left and the bottom. Blue at all three means
    // that the picture covers the card; one merely fitted inside would leave bars showing the tile
    // behind it.
    for (const QPoint at : {QPoint(shown.width() / 2, 20), QPoint(20, shown.height() / 2),
                            QPoint(shown.width() / 2, shown.height() - 20)}) {
        const QColor pixel = shown.pixelColor(at);
        EXPECT_GT(pixel.blue(), 200) << at.x() << "," << at.y();
        EXPECT_LT(pixel.red(), 40);
    }
}

TEST_F(ProjectsGridCellTest, GridKeepsTilesByIdAndLaysThemInRows) {
    ProjectsGridView grid(send);
    grid.setColumnCount(3);
    const auto a = photo(), b = clip(3), c = photo(), d = photo();
    grid.setItems({{ProjectsGridItem::project{a}}, {ProjectsGridItem::project{b}}, {ProjectsGridItem::project{c}},
                   {ProjectsGridItem::project{d}}},
                  {});
    // The pointer is kept so that the later update can be checked for reusing this very widget,
    // not just an equal one.
    ProjectsGridCell* first = grid.cell(a.id);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(grid.cells().size(), 4u);
    grid.resize(600, 800);
    grid.show();
    // Positions are read only after the grid has been sized and shown and its events have run,
    // since that is when the layout is applied.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.cell(d.id)->x(), first->x()) << "the fourth tile starts the second row";
    EXPECT_GT(grid.cell(d.id)->y(), first->y());
    EXPECT_EQ(grid.cell(b.id)->x(), first->x() + first->width() + ProjectsGridView::spacing);
    // Two gaps separate three columns, so each gets a third of what remains of the 600 pixels. The
    // tolerance of 1 covers the division into whole pixels.
    EXPECT_NEAR(first->width(), (600 - 2 * ProjectsGridView::spacing) / 3, 1) << "flexible columns share the width";

    // This one update reorders, removes and marks at once: c moves ahead of a, b and d go, and a
    // becomes selected while keeping its widget.
    grid.setItems({{ProjectsGridItem::project{c}}, {ProjectsGridItem::project{a}}}, GridSelection{true, {a.id}});
    EXPECT_EQ(grid.cell(a.id), first) << "a tile that stays keeps its widget";
    EXPECT_EQ(grid.cell(b.id), nullptr);
    EXPECT_EQ(grid.cells().front(), grid.cell(c.id));
    EXPECT_TRUE(first->card()->look().isMarked);
}

TEST_F(ProjectsGridCellTest, FixedColumnsKeepTheirWidthsAndSpacings) {
    ProjectsGridView grid(send);
    // A fold between the second and third columns: fixed widths, a wider gap over the fold.
    grid.setColumns({{true, 192, 16}, {true, 192, 20}, {true, 192, 16}, {true, 192, std::nullopt}});
    std::vector<ProjectsGridItem> items;
    for (int i = 0; i < 4; ++i) items.push_back({ProjectsGridItem::project{photo()}});
    grid.setItems(items, {});
    grid.resize(900, 400);
    grid.show();
    QCoreApplication::processEvents();
    const auto cells = grid.cells();
    ASSERT_EQ(cells.size(), 4u);
    const std::vector<int> gaps{16, 20, 16};
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->width(), 192) << i;
    for (std::size_t i = 0; i + 1 < cells.size(); ++i)
        EXPECT_EQ(cells[i + 1]->x() - (cells[i]->x() + cells[i]->width()), gaps[i]) << i;
    // The row is 820 wide in a grid of 900, and the 80 pixels left over stay at the right instead
    // of shifting or stretching the tiles.
    EXPECT_EQ(cells[0]->x(), 0);

    // Setting a plain count replaces the fixed columns, so no width or gap from them may survive.
    grid.setColumnCount(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.cells()[2]->x(), grid.cells()[0]->x()) << "two columns: the third tile starts the next row";
    EXPECT_GT(grid.cells()[0]->width(), 192) << "flexible again";
}

TEST_F(ProjectsGridCellTest, EverySymbolTheGridNamesIsDrawn) {
    for (const char* symbol :
         {"video.fill", "checkmark", "checkmark.circle", "rectangle.stack.fill", "icloud.and.arrow.down", "film",
          "photo", "photo.on.rectangle", "folder", "trash", "pencil", "plus.square.on.square",
          "plus.rectangle.on.rectangle", "rectangle.stack.badge.minus", "square.and.arrow.up"}) {
        const QImage drawn = gridSymbolPixmap(symbol, {24, 24}, Qt::white).toImage();
        ASSERT_FALSE(drawn.isNull()) << symbol;
        int inked = 0;
        // Ink is counted by alpha and not by colour, because the symbol is drawn in white on a
        // transparent ground. More than 20 covered pixels rules out a pixmap that exists but is
        // blank.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) inked += qAlpha(drawn.pixel(x, y)) > 0;
        EXPECT_GT(inked, 20) << symbol;
    }
    // An unknown name gives a null pixmap and not an empty picture, which is what lets the check
    // above catch a name that has no drawing.
    EXPECT_TRUE(gridSymbolPixmap("no.such.symbol", {24, 24}, Qt::white).isNull());
}

TEST_F(ProjectsGridCellTest, EmptyStateShowsArtworkTitleAndSubtitle) {
    ProjectsEmptyState empty;
    EXPECT_EQ(empty.title()->text().toStdString(), localized("projects.empty_state.title"));
    EXPECT_EQ(empty.subtitle()->text().toStdString(), localized("projects.empty_state.subtitle"));
    EXPECT_FALSE(empty.artwork()->pixmap().isNull());
    EXPECT_EQ(empty.artwork()->size(), QSize(66, 66));
    // findChildren() searches all descendants, so a button nested inside another widget would be
    // found as well.
    EXPECT_TRUE(empty.findChildren<QAbstractButton*>().isEmpty()) << "the empty state has no button";
}

} // namespace
} // namespace tw
