#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchStripState.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridFeedback.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridTile.h"
#include "UI/MainScheduler.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace tw {

class BatchGridActionBar;
class BatchGridCell;
class BatchGridShade;
class Tween;

// The full-screen grid of the open batch's items, over the editor. While
// browsing, choosing an item closes the grid and opens it; in select mode the
// user picks items and acts on them from the bar at the bottom or a small menu.
// It holds no batch logic: requests leave through the closures, and the owner
// answers with new strips.
class BatchGridViewController : public QWidget {
public:
    explicit BatchGridViewController(BatchStripState strip,
                                     std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());
    ~BatchGridViewController() override;

    // Called once the grid has been dismissed.
    std::function<void(const UUID&)> onSelect;
    std::function<void(const std::vector<UUID>&)> onExportSelected;
    // The grid stays up until the owner calls the completion.
    std::function<void(const std::vector<UUID>&, const BatchClipAction&, std::function<void()> completion)>
        onClipAction;
    // The browsing menu of an item, made under the given parent; null for none.
    std::function<QMenu*(const UUID&, QWidget* parent)> menuProvider;
    BatchGridFeedback feedback = BatchGridFeedback::live();

    void apply(const BatchStripState& strip, bool animated);
    // The open item's latest live render; shown in its cell while it is current.
    void setLiveThumbnail(SharedImage image, const UUID& clipID);

    // Covers `host` (following its size) and animates in.
    void present(QWidget* host, bool animated = true);
    // Animates out, then runs `completion` and deletes the grid.
    void dismiss(bool animated = true, std::function<void()> completion = {});
    QWidget* presentingWidget() const { return presenting_; }
    bool isBeingDismissed() const { return isBeingDismissed_; }

    // What the header buttons and the cells do.
    void closeTapped();
    void selectTapped();
    void selectAllTapped();
    void cellTapped(const UUID& clipID);
    // The menu a long press or right click shows: the owner's while browsing,
    // the grid's own in select mode. Parented to the grid; null for none.
    QMenu* menu(const UUID& clipID);

    const BatchStripState& strip() const { return strip_; }
    bool isSelecting() const { return isSelecting_; }
    const std::unordered_set<UUID>& selectedIDs() const { return selectedIDs_; }
    const std::unordered_map<UUID, BatchGridTile>& tiles() const { return tiles_; }
    // The cells in strip order.
    std::vector<BatchGridCell*> cells() const;
    BatchGridCell* cell(const UUID& clipID) const;

    QWidget* headerView() const { return headerView_; }
    QScrollArea* collectionView() const { return collectionView_; }
    BatchGridActionBar* actionBar() const { return actionBar_; }
    QToolButton* closeButton() const { return closeButton_; }
    QPushButton* selectButton() const { return selectButton_; }
    QPushButton* selectAllButton() const { return selectAllButton_; }
    QLabel* titleLabel() const { return titleLabel_; }
    BatchGridShade* headerRule() const { return headerRule_; }
    bool isCrossDissolving() const { return dissolve_ != nullptr; }

    // What the transition animates.
    double backdropAlpha() const { return backdropAlpha_; }
    double contentAlpha() const { return contentAlpha_; }
    double collectionOffset() const { return collectionOffset_; }
    void setBackdropAlpha(double alpha);
    void setContentAlpha(double alpha);
    void setCollectionOffset(double offset);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildHeader();
    void buildActionBar();
    void layoutSubviews();
    void layoutHeader();
    void layoutCells();
    void updateHeader();
    std::unordered_map<UUID, BatchGridTile> makeTiles(const BatchStripState& strip) const;
    void applySnapshot(const std::unordered_map<UUID, BatchGridTile>& oldTiles);
    BatchGridCell* makeCell(const UUID& clipID);
    void crossDissolve();
    void animateLayout();
    void scrolled();
    void finishDismissal(const std::function<void()>& completion);

    std::vector<UUID> pickedIDs() const;
    void send(const std::vector<UUID>& clipIDs, const BatchClipAction& action);
    void leaveSelectMode();
    void ownLookCommand();
    void exportCommand();
    QMenu* selectionMenu(const UUID& clipID);
    void showMenu(const UUID& clipID, QPoint globalPosition);

    std::shared_ptr<MainScheduler> scheduler_;
    BatchStripState strip_;
    bool isSelecting_ = false;
    std::unordered_set<UUID> selectedIDs_;
    std::unordered_map<UUID, BatchGridTile> tiles_;
    std::optional<std::pair<UUID, SharedImage>> liveThumbnail_;

    QToolButton* closeButton_ = nullptr;
    QPushButton* selectButton_ = nullptr;
    QPushButton* selectAllButton_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QWidget* headerView_ = nullptr;
    BatchGridShade* headerRule_ = nullptr;
    BatchGridActionBar* actionBar_ = nullptr;
    QScrollArea* collectionView_ = nullptr;
    QWidget* canvas_ = nullptr;
    std::unordered_map<UUID, BatchGridCell*> cells_;

    QPointer<QWidget> presenting_;
    bool isBeingDismissed_ = false;
    double backdropAlpha_ = 1;
    double contentAlpha_ = 1;
    double collectionOffset_ = 0;
    double barProgress_ = 0; // 0 below the screen, 1 in place
    Tween* barSlide_ = nullptr;
    Tween* ruleFade_ = nullptr;
    bool ruleShowing_ = false;
    QWidget* dissolve_ = nullptr;
};

} // namespace tw
