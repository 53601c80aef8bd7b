#pragma once

#include "Persistence/Records/ProjectSort.h"

#include <QObject>

#include <functional>
#include <optional>

class QAbstractButton;
class QMenu;
class QToolButton;

namespace tw {

class NavigationBar;

// The projects screen's bar items: outside selection mode the options menu
// (Select, the sort choices); in selection mode Cancel and Select all or
// Deselect all. It fills the bar's slots and refills them when what they show
// changes.
class ProjectsToolbar {
public:
    struct Model {
        bool isSelecting = false;
        bool hasProjects = false;
        // Every listed project is selected (the counts match).
        bool allSelected = false;
        ProjectSort sort;
        friend bool operator==(const Model&, const Model&) = default;
    };
    struct Actions {
        std::function<void()> select;
        std::function<void()> cancelSelection;
        std::function<void()> selectAll;
        std::function<void(SortByType)> sortType;
        std::function<void(SortOrder)> sortOrder;
    };

    ProjectsToolbar(NavigationBar* bar, Actions actions);

    void setModel(const Model& model);

    // Null when not shown.
    QAbstractButton* cancelButton() const;
    QAbstractButton* selectAllButton() const;
    QToolButton* optionsButton() const;
    QMenu* optionsMenu() const;

private:
    void fill(const Model& model);
    QMenu* buildMenu(const Model& model, QWidget* parent);

    NavigationBar* bar_;
    Actions actions_;
    std::optional<Model> shown_;
};

} // namespace tw
