/*
 * Puts a ProjectsGridView inside a real QScrollArea and checks which tiles exist at a given scroll
 * offset, that scrolling reuses them, and that Tab follows grid order. ScrolledGrid holds the
 * widgets, and its setItems and scrollTo let layout settle before a test reads positions. The last
 * two tests follow a stored preview from a JPEG on disk into GridPictureCache and then onto a
 * card. Reads there finish in the background, so a test asks once, calls waitForReads, and then
 * asks again or repaints.
 */
#include "GridFixtures.h"
#include "KitApplication.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridCardView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridPictureCache.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridCell.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridView.h"
#include "Support/TemporaryDirectory.h"

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace tw {
namespace {

using test::photo;

// The tests find tiles by project id, so they rely on photo() giving a different id at each call.
std::vector<ProjectsGridItem> photos(int count) {
    std::vector<ProjectsGridItem> items;
    for (int i = 0; i < count; ++i) items.push_back({ProjectsGridItem::project{photo()}});
    return items;
}

// The grid in a scroll area as the projects screen holds it: a viewport a
// few rows high over a long library.
struct ScrolledGrid {
    QScrollArea scroll;
    // Not owned here: the grid is a child of the holder widget, which the scroll area takes over
    // in setWidget, so it dies with scroll.
    ProjectsGridView* grid = nullptr;

    explicit ScrolledGrid(int viewportHeight) {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        // Intents are dropped, because these tests look at layout and not at what a tap sends.
        grid = new ProjectsGridView([](ProjectsGridIntent, SendAnimation) {}, holder);
        column->addWidget(grid);
        // The stretch takes up spare height, so a grid shorter than the viewport stays at the top.
        column->addStretch();
        // Lets the holder follow the viewport's width and grow with the grid; without it the
        // holder would keep its own size.
        scroll.setWidgetResizable(true);
        scroll.setFrameShape(QFrame::NoFrame);
        scroll.setWidget(holder);
        scroll.resize(600, viewportHeight);
        scroll.show();
        QCoreApplication::processEvents();
    }

    // The grid's new height reaches the scroll area through two layout passes.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    // Takes the items by value, so a caller can go on using its own list to look up ids
    // afterwards.
    void setItems(std::vector<ProjectsGridItem> items, GridSelection selection = {}) {
        grid->setItems(std::move(items), std::move(selection));
        settle();
    }

    void scrollTo(int value) {
        // QScrollBar clamps the value to its range, so the range has to be up to date before a far
        // jump.
        scroll.verticalScrollBar()->setValue(value);
        settle();
    }

    // The item indices the built tiles show.
    std::set<std::size_t> shownIndices() const {
        // Compares every built tile with every item by id. The set is sorted, so begin() gives the
        // lowest index shown, and two tiles showing the same item would count once.
        std::set<std::size_t> indices;
        for (ProjectsGridCell* cell : grid->cells())
            for (std::size_t i = 0; i < grid->itemCount(); ++i)
                if (grid->itemID(i) == cell->item().id()) indices.insert(i);
        return indices;
    }
};

class ProjectsGridScrollTest : public ::testing::Test {
protected:
    // Widgets can't be built without an application object, so this runs before the suite's first
    // test.
    static void SetUpTestSuite() { test::kitApplication(); }
};

TEST_F(ProjectsGridScrollTest, BuildsTilesForTheRowsInViewAndReusesThemAsItScrolls) {
    ScrolledGrid view(500);
    const auto items = photos(3000);
    view.setItems(items);

    // The distance from one row's top to the next. The last row has no gap below it, which is why
    // one spacing is taken off the full height; 3000 items in three columns make 1000 rows.
    const int pitch = view.grid->rowHeight() + ProjectsGridView::spacing;
    const int rows = 1000;
    EXPECT_EQ(view.grid->height(), rows * pitch - ProjectsGridView::spacing) << "as tall as every row";
    // Rows touching a 500-point viewport, and one more below it.
    const std::size_t inView = static_cast<std::size_t>((500 / pitch + 1 + ProjectsGridView::extraRows) * 3);
    // An upper bound, since how many rows touch the viewport depends on the offset. With a pitch
    // of 200 and one extra row, say, it is 500 / 200 + 1 + 1 = 4 rows, or 12 tiles.
    EXPECT_LE(view.grid->cells().size(), inView);
    EXPECT_GE(view.grid->cells().size(), static_cast<std::size_t>(3 * (500 / pitch)));
    EXPECT_EQ(*view.shownIndices().begin(), 0u);
    // With a row above as well once scrolled, the pool holds at most that many, made once.
    const std::size_t most = inView + 3 * ProjectsGridView::extraRows;
    std::optional<std::size_t> pool;

    struct Stop {
        int value;
        std::size_t firstShown; // the first item whose tile is built there
    };
    const int end = view.scroll.verticalScrollBar()->maximum();
    // Integer division finds the row at the viewport's top edge. The extra rows above it are built
    // too, and max stops the count at row 0. With one extra row, offset pitch * 400 gives row 399
    // and so item 1197.
    const auto firstAt = [&](int value) {
        return static_cast<std::size_t>(3 * std::max(0, value / pitch - ProjectsGridView::extraRows));
    };
    // The jumps are far longer than the viewport, so no row stays in view between stops and the
    // tiles must take on new items.
    for (const Stop stop : {Stop{pitch * 400, firstAt(pitch * 400)}, Stop{end, firstAt(end)}, Stop{0, 0}}) {
        view.scrollTo(stop.value);
        const auto shown = view.shownIndices();
        ASSERT_FALSE(shown.empty()) << stop.value;
        EXPECT_EQ(*shown.begin(), stop.firstShown) << stop.value;
        EXPECT_EQ(shown.size(), view.grid->cells().size()) << "each tile shows an item of its own";
        const auto cells = view.grid->cells();
        std::size_t i = 0;
        // Walks the sorted indices and the cells side by side, so this also fails if cells() is
        // not in grid order.
        for (const std::size_t index : shown) {
            EXPECT_EQ(cells[i]->y(), view.grid->rowTop(index)) << "placed in its own row";
            EXPECT_FALSE(cells[i]->isHidden());
            ++i;
        }
        EXPECT_LE(view.grid->pooledCellCount(), most);
        // The first stop just records the pool size; the two after it must find the same number.
        if (pool) {
            EXPECT_EQ(view.grid->pooledCellCount(), *pool) << "scrolling reuses the tiles it made";
        }
        pool = view.grid->pooledCellCount();
    }
    view.scrollTo(end);
    EXPECT_TRUE(view.shownIndices().contains(2999)) << "the last item is reached";
    EXPECT_NE(view.grid->cell(items.back().id()), nullptr);
    EXPECT_EQ(view.grid->cell(items.front().id()), nullptr) << "a tile scrolled far away is not kept";
}

TEST_F(ProjectsGridScrollTest, TilesInViewKeepTheirWidgetsWhenTheListChanges) {
    ScrolledGrid view(500);
    auto items = photos(300);
    view.setItems(items);
    // Kept as a pointer, because the test is about the same widget surviving and not about an
    // equal one being built.
    ProjectsGridCell* second = view.grid->cell(items[1].id());
    ASSERT_NE(second, nullptr);
    // The first project deleted: the second moves into its place and keeps its tile (an open menu stays open).
    items.erase(items.begin());
    // After the erase, items[0] is the project that was second, so the selection marks the tile
    // that has just moved.
    view.setItems(items, GridSelection{true, {items[0].id()}});
    EXPECT_EQ(view.grid->cell(items[0].id()), second);
    EXPECT_EQ(second->pos(), QPoint(0, 0));
    EXPECT_TRUE(second->card()->look().isMarked) << "the new selection reaches the tiles kept";
}

TEST_F(ProjectsGridScrollTest, TabGoesThroughTheTilesInGridOrder) {
    ScrolledGrid view(700);
    auto items = photos(60);
    view.setItems(items);
    // Far down and back: the tiles are made in scroll order, not grid order.
    view.scrollTo(view.scroll.verticalScrollBar()->maximum());
    view.scrollTo(0);
    const auto cells = view.grid->cells();
    ASSERT_GE(cells.size(), 4u);
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        // A tile's last focus stop is its more button, or the card itself where there is no
        // button. The next tile's card must come straight after it.
        QWidget* after = cells[i]->moreButton();
        if (!after) after = cells[i]->card();
        EXPECT_EQ(after->nextInFocusChain(), cells[i + 1]->card()) << i;
    }
}

// A JPEG of one colour, as the store keeps a preview.
std::filesystem::path writePreview(const std::filesystem::path& folder, const char* name, QColor colour,
                                   QSize size = {640, 360}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const auto file = folder / name;
    // EXPECT and not ASSERT, because a fatal gtest assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "JPEG", 95));
    return file;
}

TEST_F(ProjectsGridScrollTest, CardsDrawStoredPreviewsReadForThemAndTheCacheStaysWithinItsBound) {
    test::TemporaryDirectory folder;
    GridPictureCache cache;
    const QSize card(300, 158);

    const auto blue = writePreview(folder.path(), "preview_blue.jpg", Qt::blue);
    EXPECT_TRUE(cache.picture(blue, card, nullptr).isNull()) << "read off the main thread";
    cache.waitForReads();
    const QImage read = cache.picture(blue, card, nullptr);
    ASSERT_FALSE(read.isNull());
    // The picture covers the card and keeps its shape: 640x360 scaled to a width of 300 is about
    // 169 high, enough for 158. Fitting the height instead would leave it only about 281 wide.
    EXPECT_EQ(read.width(), 300) << "at the size the card fills, never the file's";
    // JPEG is lossy, so colours are checked against a threshold and not for equality.
    EXPECT_GT(QColor(read.pixel(150, 80)).blue(), 200);

    // The same file written again with another picture is read again.
    QTest::qWait(20);
    // The path stays the same, so a cache that went by path alone would go on giving the blue
    // picture.
    writePreview(folder.path(), "preview_blue.jpg", Qt::red);
    (void)cache.picture(blue, card, nullptr);
    cache.waitForReads();
    EXPECT_GT(QColor(cache.picture(blue, card, nullptr).pixel(150, 80)).red(), 200);

    // A bound of about three pictures keeps three, whatever is asked.
    cache.setByteLimit(3 * read.sizeInBytes());
    // Steps of 30 degrees give twelve different hues, and equal dimensions make each picture as
    // large as the one the limit was worked out from.
    for (int i = 0; i < 12; ++i) {
        const std::string name = "preview_" + std::to_string(i) + ".jpg";
        (void)cache.picture(writePreview(folder.path(), name.c_str(), QColor::fromHsv(i * 30, 255, 255)), card, nullptr);
    }
    cache.waitForReads();
    EXPECT_LE(cache.bytes(), 3 * read.sizeInBytes());
    EXPECT_LE(cache.count(), 3u);

    // A missing file gives the gray tile, and asking again does not fail.
    EXPECT_TRUE(cache.picture(folder.path() / "preview_gone.jpg", card, nullptr).isNull());
    cache.waitForReads();
    EXPECT_TRUE(cache.picture(folder.path() / "preview_gone.jpg", card, nullptr).isNull());
}

TEST_F(ProjectsGridScrollTest, ACardWithAStoredPreviewIsRepaintedWithItOnceRead) {
    test::TemporaryDirectory folder;
    ProjectData project = photo();
    project.unreadPreview = writePreview(folder.path(), "preview_card.jpg", Qt::green, {480, 640});
    ProjectsGridCell cell([](ProjectsGridIntent, SendAnimation) {});
    cell.setItem({ProjectsGridItem::project{project}}, {});
    cell.resize(300, cell.sizeHint().height());
    cell.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(cell.card()->look().previewFile.has_value());
    (void)cell.card()->grab();
    // The grab before this paints the card once, which asks the shared cache for the file. The
    // events processed next deliver the repaint that follows the read, so the second grab can show
    // the picture.
    GridPictureCache::shared().waitForReads();
    QCoreApplication::processEvents();
    const QImage shown = cell.card()->grab().toImage();
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    // High green with low red rules out the gray placeholder, whose channels would be about equal.
    EXPECT_GT(middle.green(), 200);
    EXPECT_LT(middle.red(), 60);
}

} // namespace
} // namespace tw
