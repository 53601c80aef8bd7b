#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridItem.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridIntent.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridValues.h"

#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>


namespace tw {

class ProjectsGridCell;

// One column of the grid: a fixed width, or flexible from a minimum width,
// and the space after it before the next column (none: the default 16).
struct ProjectsGridColumn {
    bool isFixed = false;
    double width = 10;
    std::optional<double> spacing;
    friend bool operator==(const ProjectsGridColumn&, const ProjectsGridColumn&) = default;
};

// Where the grid reads its tiles. The grid keeps only this and asks for a
// tile's records when it shows the tile, so a library of any size is held
// once, by whoever the source reads from.
class ProjectsGridSource {
public:
    virtual ~ProjectsGridSource() = default;
    virtual std::size_t count() const = 0;
    virtual UUID id(std::size_t index) const = 0;
    // None while the tile cannot be read as it was listed (its records changed
    // since); the source that follows the change comes soon after.
    virtual std::optional<ProjectsGridItem> item(std::size_t index) const = 0;
};

// The tiles of the projects grid in rows of its columns (by default three
// flexible ones), rows 16 points apart. The screen puts it in its scroll area
// and gives it a source of the feature's grid items and the selection after
// every change.
//
// Only the tiles on screen, and a row either side, are widgets: the grid is as
// tall as all its rows, and a small pool of tiles is moved to the rows that
// scroll into view and given their items, so a library of any size costs a
// screenful of widgets. A tile keeps its widget while its item stays in view,
// so an open menu survives a redraw.
class ProjectsGridView : public QWidget {
public:
    static constexpr int spacing = 16;
    // Rows built beyond the visible ones on each side, so Tab and a short
    // scroll find their tiles already there.
    static constexpr int extraRows = 1;

    explicit ProjectsGridView(ProjectsGridSend send, QWidget* parent = nullptr);

    void setSource(std::shared_ptr<const ProjectsGridSource> source, GridSelection selection);
    // Items the grid holds itself, for a short list made on the spot.
    void setItems(std::vector<ProjectsGridItem> items, GridSelection selection);
    // A new selection for the same items: only the tiles in view are redrawn.
    void setSelection(GridSelection selection);
    const GridSelection& selection() const { return selection_; }
    // `columns` flexible columns, 16 points apart.
    void setColumnCount(int columns);
    // Any mix of fixed and flexible columns, as a fold's two panes need.
    void setColumns(std::vector<ProjectsGridColumn> columns);
    int columnCount() const { return static_cast<int>(columns_.size()); }
    const std::vector<ProjectsGridColumn>& columns() const { return columns_; }

    std::size_t itemCount() const { return source_ ? source_->count() : 0; }
    UUID itemID(std::size_t index) const { return source_->id(index); }
    // The tile shown for an item id, or null (also while it is scrolled away).
    ProjectsGridCell* cell(const UUID& id) const;
    // The tiles built, in grid order.
    std::vector<ProjectsGridCell*> cells() const;
    // Every tile widget made so far, shown or kept for reuse.
    std::size_t pooledCellCount() const { return pool_.size(); }
    // The top of the row holding the item at `index`, in the grid's coordinates.
    int rowTop(std::size_t index) const;
    int rowHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Span { int x = 0; int width = 0; };
    std::vector<Span> columnSpans() const;
    // The part of the grid its ancestors leave in view; the top of a screen's
    // height while the grid is not shown yet.
    QRect visibleArea() const;
    void watchAncestors();
    void updateHeight();
    void placeCells(bool refresh = false);

    ProjectsGridSend send_;
    std::vector<ProjectsGridColumn> columns_ = std::vector<ProjectsGridColumn>(3);
    std::shared_ptr<const ProjectsGridSource> source_;
    GridSelection selection_;
    std::vector<ProjectsGridCell*> pool_;
    std::map<std::size_t, ProjectsGridCell*> shown_; // by item index
    std::vector<QObject*> watched_;
    // The selection each tile was last given, by a count of the selections seen.
    std::uint64_t selectionGeneration_ = 0;
    std::map<const ProjectsGridCell*, std::uint64_t> given_;
    mutable int cellHeight_ = 0;
};

} // namespace tw
