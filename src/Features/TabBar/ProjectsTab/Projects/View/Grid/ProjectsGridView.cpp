/*
 * Lays items out in rows and columns while placing tiles only for the rows in view and one row
 * beyond on each side. Changes of source, selection, columns, size or an ancestor's position lead
 * to placeCells, which finds the index range in view, keeps tiles that already show those ids and
 * fills the rest from the pool. The height is set before placing, since the area in view is cut
 * from the grid's own rectangle. pool_ holds the tiles made so far, shown_ the placed ones, and
 * given_ tells which have yet to take the latest selection.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridView.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridCardView.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridCell.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace tw {

ProjectsGridView::ProjectsGridView(ProjectsGridSend send, QWidget* parent) : QWidget(parent), send_(std::move(send)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);
}

namespace {

// Wraps a plain list as a source, so setItems takes the same path as setSource. The list never
// changes, so item() has a value for each index below count().
class HeldItems final : public ProjectsGridSource {
public:
    explicit HeldItems(std::vector<ProjectsGridItem> items) : items_(std::move(items)) {}
    std::size_t count() const override { return items_.size(); }
    UUID id(std::size_t index) const override { return items_[index].id(); }
    std::optional<ProjectsGridItem> item(std::size_t index) const override { return items_[index]; }

private:
    std::vector<ProjectsGridItem> items_;
};

} // namespace

void ProjectsGridView::setSource(std::shared_ptr<const ProjectsGridSource> source, GridSelection selection) {
    source_ = std::move(source);
    if (selection != selection_) {
        selection_ = std::move(selection);
        ++selectionGeneration_;
    }
    // Source and selection must already be in place, because a change of height can send a resize
    // event that places tiles at once. The call below is still needed: an unchanged height sends
    // none, and only a refresh resets tiles whose items compare equal.
    updateHeight();
    placeCells(true);
}

void ProjectsGridView::setItems(std::vector<ProjectsGridItem> items, GridSelection selection) {
    setSource(std::make_shared<HeldItems>(std::move(items)), std::move(selection));
}

void ProjectsGridView::setSelection(GridSelection selection) {
    if (selection == selection_) return;
    selection_ = std::move(selection);
    // The raised count marks each tile as out of date: those in view are set again now, pooled
    // ones when next used.
    ++selectionGeneration_;
    placeCells();
}

void ProjectsGridView::setColumnCount(int columns) {
    setColumns(std::vector<ProjectsGridColumn>(static_cast<std::size_t>(std::max(columns, 1))));
}

void ProjectsGridView::setColumns(std::vector<ProjectsGridColumn> columns) {
    // At least one column is kept, because the row arithmetic divides by the column count.
    if (columns.empty()) columns.resize(1);
    if (columns == columns_) return;
    columns_ = std::move(columns);
    updateHeight();
    placeCells();
}

int ProjectsGridView::rowHeight() const {
    // Measured once on a throwaway tile and then kept; 0 stands for not yet measured.
    if (cellHeight_ == 0) {
        // Every tile is as high as a project's: the card and its caption row.
        ProjectsGridCell probe(nullptr);
        probe.setItem(ProjectsGridItem{ProjectsGridItem::project{}}, {});
        cellHeight_ = probe.sizeHint().height();
    }
    return cellHeight_;
}

int ProjectsGridView::rowTop(std::size_t index) const {
    return static_cast<int>(index / static_cast<std::size_t>(columnCount())) * (rowHeight() + spacing);
}

void ProjectsGridView::updateHeight() {
    const std::size_t count = static_cast<std::size_t>(columnCount());
    // Rounds up to count a part-filled last row: 7 items in 3 columns make (7 + 2) / 3 = 3 rows,
    // with two spacings between them.
    const int rows = static_cast<int>((itemCount() + count - 1) / count);
    setFixedHeight(rows == 0 ? 0 : rows * rowHeight() + (rows - 1) * spacing);
}

std::vector<ProjectsGridView::Span> ProjectsGridView::columnSpans() const {
    // Fixed columns keep their widths; flexible ones share what the fixed
    // columns and the spacings leave, never narrower than their minimum.
    double fixed = 0, gaps = 0;
    int flexible = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].isFixed) fixed += columns_[i].width;
        else ++flexible;
        if (i + 1 < columns_.size()) gaps += columns_[i].spacing.value_or(spacing);
    }
    const double share = flexible == 0 ? 0 : (width() - fixed - gaps) / flexible;
    std::vector<Span> spans;
    double x = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const double w = columns_[i].isFixed ? columns_[i].width : std::max(columns_[i].width, share);
        // The width is the difference of two rounded edges, so rounding errors do not add up. At
        // 400 wide, three default columns get (400 - 32) / 3 = 122.67 each, drawn as 123, 122 and
        // 123 at 0, 139 and 277, which ends exactly at 400.
        spans.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(x + w) - std::lround(x))});
        x += w + (i + 1 < columns_.size() ? columns_[i].spacing.value_or(spacing) : 0);
    }
    return spans;
}

QRect ProjectsGridView::visibleArea() const {
    if (!isVisible()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return QRect(0, 0, width(), screen ? screen->availableGeometry().height() : 1080);
    }
    QRect area = rect();
    QPoint offset(0, 0);
    for (const QWidget* w = this; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        offset += w->pos();
        // offset is the grid's position within the parent at hand, so that parent's rectangle
        // starts at -offset in grid coordinates. A grid scrolled up by 500 in a 600-high parent
        // keeps 500 to 1099.
        area &= QRect(-offset, w->parentWidget()->size());
    }
    return area;
}

void ProjectsGridView::placeCells(bool refresh) {
    const std::size_t count = static_cast<std::size_t>(columnCount());
    const std::size_t items = itemCount();
    std::size_t first = 0, end = 0;
    if (const QRect area = visibleArea(); items != 0 && !area.isEmpty()) {
        const int pitch = rowHeight() + spacing;
        const int rows = static_cast<int>((items + count - 1) / count);
        // With a pitch of 216, three columns and an area from 500 to 1099, rows 2 to 5 are in
        // view. The extra rows make that 1 to 6, so indices 3 to 20 are placed, or fewer if the
        // items run out.
        const int firstRow = std::max(0, area.top() / pitch - extraRows);
        const int lastRow = std::min(rows - 1, area.bottom() / pitch + extraRows);
        if (firstRow <= lastRow) {
            first = static_cast<std::size_t>(firstRow) * count;
            end = std::min(items, static_cast<std::size_t>(lastRow + 1) * count);
        }
    }

    // A tile already showing an item in range keeps it; the others are free to take another.
    std::map<UUID, ProjectsGridCell*> showing;
    for (const auto& [index, cell] : shown_) showing.emplace(cell->item().id(), cell);
    std::map<std::size_t, ProjectsGridCell*> placed;
    for (std::size_t index = first; index < end; ++index)
        if (const auto kept = showing.find(source_->id(index)); kept != showing.end()) {
            placed.emplace(index, kept->second);
            // Taken out once used, so a repeated id cannot claim the same tile twice.
            showing.erase(kept);
        }
    std::vector<ProjectsGridCell*> free;
    for (ProjectsGridCell* cell : pool_)
        if (std::ranges::none_of(placed, [&](const auto& entry) { return entry.second == cell; })) free.push_back(cell);

    const auto spans = columnSpans();
    const int height = rowHeight();
    ProjectsGridCell* previous = nullptr;
    for (std::size_t index = first; index < end; ++index) {
        // Only the tiles placed here are read whole.
        std::optional<ProjectsGridItem> item = source_->item(index);
        auto found = placed.find(index);
        ProjectsGridCell* cell = nullptr;
        if (found != placed.end()) {
            // When the source has no item to give, this tile keeps its last one and is still moved
            // to its place.
            cell = found->second;
        } else if (!item) {
            continue; // out of date and not on screen yet: it waits for the next source
        } else if (!free.empty()) {
            cell = free.back();
            free.pop_back();
            placed.emplace(index, cell);
        } else {
            cell = new ProjectsGridCell(send_, this);
            pool_.push_back(cell);
            placed.emplace(index, cell);
        }
        // New items reach every tile in view; a scroll only fills the tiles it moves.
        if (item && (refresh || !cell->hasItem() || !(cell->item() == *item) || given_[cell] != selectionGeneration_)) {
            cell->setItem(std::move(*item), selection_);
            // A new tile's entry reads 0, which is also the first count, so the test above has to
            // ask hasItem as well.
            given_[cell] = selectionGeneration_;
        }
        const Span& span = spans[index % count];
        cell->setGeometry(span.x, rowTop(index), span.width, height);
        cell->show();
        // Tab goes through the tiles in grid order, whatever order they were made in.
        if (previous) setTabOrder(previous->moreButton() ? static_cast<QWidget*>(previous->moreButton()) : previous->card(),
                                  cell->card());
        if (cell->moreButton()) setTabOrder(cell->card(), cell->moreButton());
        previous = cell;
    }
    for (ProjectsGridCell* cell : free) cell->hide();
    shown_ = std::move(placed);
}

void ProjectsGridView::watchAncestors() {
    // Scrolling moves an ancestor, not the grid: each one's moves and resizes
    // bring other rows into view.
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // The walk runs at each show to pick up ancestors not yet watched; those already listed
        // are passed over.
        if (std::ranges::find(watched_, w) != watched_.end()) continue;
        w->installEventFilter(this);
        watched_.push_back(w);
    }
}

bool ProjectsGridView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show: placeCells(); break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void ProjectsGridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCells();
}

void ProjectsGridView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    watchAncestors();
    // Until the grid is shown, visibleArea assumes a screen's height; now the ancestors give the
    // real area.
    placeCells();
}

ProjectsGridCell* ProjectsGridView::cell(const UUID& id) const {
    for (const auto& [index, shown] : shown_)
        if (shown->item().id() == id) return shown;
    return nullptr;
}

std::vector<ProjectsGridCell*> ProjectsGridView::cells() const {
    std::vector<ProjectsGridCell*> built;
    built.reserve(shown_.size());
    for (const auto& [index, cell] : shown_) built.push_back(cell);
    return built;
}

} // namespace tw
