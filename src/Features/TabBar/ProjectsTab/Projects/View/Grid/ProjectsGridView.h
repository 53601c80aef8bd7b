#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridItem.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridIntent.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridValues.h"

#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QGridLayout;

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

// The tiles of the projects grid in rows of its columns (by default three
// flexible ones), rows 16 points apart. The screen puts it in its scroll area and gives it the feature's
// grid items and selection after every change; a tile keeps its widget while
// its id stays in the list, so an open menu survives a redraw.
class ProjectsGridView : public QWidget {
public:
    static constexpr int spacing = 16;

    explicit ProjectsGridView(ProjectsGridSend send, QWidget* parent = nullptr);

    void setItems(std::vector<ProjectsGridItem> items, GridSelection selection);
    // `columns` flexible columns, 16 points apart.
    void setColumnCount(int columns);
    // Any mix of fixed and flexible columns, as a fold's two panes need.
    void setColumns(std::vector<ProjectsGridColumn> columns);
    int columnCount() const { return static_cast<int>(columns_.size()); }
    const std::vector<ProjectsGridColumn>& columns() const { return columns_; }

    // The tile shown for an item id, or null.
    ProjectsGridCell* cell(const UUID& id) const;
    std::vector<ProjectsGridCell*> cells() const;

private:
    void relayout();

    ProjectsGridSend send_;
    QGridLayout* layout_;
    std::vector<ProjectsGridColumn> columns_ = std::vector<ProjectsGridColumn>(3);
    std::vector<UUID> order_;
    std::map<UUID, ProjectsGridCell*> cells_;
};

} // namespace tw
