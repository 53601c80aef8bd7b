#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridItem.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridIntent.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridMenus.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridValues.h"

#include <QWidget>

#include <memory>

class QLabel;
class QMenu;
class QToolButton;

namespace tw {

class GridCardView;

// One tile of the projects grid: the card and, under it, the caption row. A
// project's caption is its date, a dot, its size and the more menu, centred
// under the card; a batch's is its name, taking the free width, and the more
// menu. Taps and menu entries go out through `send`, decided by the item and
// selection given last, so a tap toggles in selection mode and opens outside it.
class ProjectsGridCell : public QWidget {
public:
    explicit ProjectsGridCell(ProjectsGridSend send, QWidget* parent = nullptr);
    ~ProjectsGridCell() override;

    void setItem(ProjectsGridItem item, GridSelection selection);
    const ProjectsGridItem& item() const { return item_; }
    // Whether an item was given yet (a pooled tile waits without one).
    bool hasItem() const { return hasCaption_; }

    GridCardView* card() const { return card_; }
    QToolButton* moreButton() const { return more_; }
    // The caption's texts: date and size of a project, or the batch's name.
    QString dateText() const;
    QString sizeText() const;
    QString nameText() const;

    // A fresh menu of the given place for the current item, owned by `parent`.
    QMenu* makeMenu(ProjectMenuPlace place, QWidget* parent) const;
    // The card's tap, as a click runs it.
    void tap();

private:
    void showContextMenu(QPoint globalPosition);
    void buildProjectCaption();
    void buildBatchCaption();
    void clearCaption();
    QToolButton* makeMoreButton();

    class ElidedLabel;

    ProjectsGridSend send_;
    ProjectsGridItem item_;
    bool isSelecting_ = false;
    GridCardView* card_;
    QWidget* caption_;
    QLabel* date_ = nullptr;
    QLabel* size_ = nullptr;
    ElidedLabel* name_ = nullptr;
    QToolButton* more_ = nullptr;
    QMenu* moreMenu_ = nullptr;
    bool captionIsBatch_ = false;
    bool hasCaption_ = false;
};

} // namespace tw
