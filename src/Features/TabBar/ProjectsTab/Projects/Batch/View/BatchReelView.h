#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipAction.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchStripState.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelLayout.h"
#include "Persistence/Records/SharedImage.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QMenu;
class QScrollArea;
class QToolButton;

namespace tw {

class BatchReelTile;
class Tween;

// The batch's items as a horizontal reel of thumbnail tiles, the open item
// raised in a lifted tile of its own, a grid button at the left end and an add
// button at the right. It draws the strip it is given and reports gestures
// through its closures; it knows nothing of batches beyond that.
class BatchReelView : public QWidget {
public:
    explicit BatchReelView(QWidget* parent = nullptr,
                           std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());
    ~BatchReelView() override;

    std::function<void(const UUID&)> onClipTapped;
    std::function<void()> onGridTapped;
    std::function<void()> onSyncTapped;
    std::function<void(const std::optional<BatchStripState>&)> didUpdate;
    std::function<void()> onAddTapped;
    std::function<void(const UUID&, const BatchClipAction&)> onClipAction;

    // While set, item menus are refused; taps still select.
    bool isSwitching = false;
    // Stored for the host, which fades the buttons and the reel with it.
    double contentAlphaForTools = 1;
    // Stores `alpha` and fades the grid button, the add button and the reel of
    // tiles to it over 0.2 s (at once when not animated): dimmed, they no
    // longer look clickable while crop or a mask is busy.
    void setContentAlphaForTools(double alpha, bool animated);
    // The alpha the three parts are drawn with now.
    double shownContentAlpha() const { return shownContentAlpha_; }

    using QWidget::update;
    // Shows `strip`; none hides the reel and keeps its tiles for later. Only
    // a change of the link mode animates the tiles, and only when `animated`.
    void update(const std::optional<BatchStripState>& strip, bool animated);
    // Raises `id` at once, before the store has opened it.
    void markCurrent(const UUID& id);
    // The item's menu, owned by the caller; null for an item not in the strip.
    QMenu* clipMenu(const UUID& id, bool includesMoves, QWidget* parent);

    const std::optional<BatchStripState>& strip() const { return strip_; }
    const std::optional<UUID>& scrolledToID() const { return scrolledToID_; }
    QToolButton* gridButton() const { return gridButton_; }
    QToolButton* addButton() const { return addButton_; }
    QScrollArea* scrollView() const { return scrollView_; }
    QWidget* trackView() const { return trackView_; }
    BatchReelTile* liftedTile() const { return liftedTile_; }
    BatchReelTile* tile(const UUID& id) const;
    std::size_t tileCount() const { return tiles_.size(); }
    std::size_t cachedTileImageCount() const { return tileImages_.size(); }
    // Whether the reel's ends fade because content lies beyond them.
    std::pair<bool, bool> edgeFades() const { return fades_; }
    bool isAnimatingLayout() const;
    // The menu a right click or long press put up, while it is open.
    QMenu* presentedMenu() const;
    // The item at `x` in the track, as a tap there would choose it.
    std::optional<UUID> nearestClip(double x) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void gridTapped();
    void addTapped();
    void reelTapped(QPoint inViewport);
    void presentMenu(QPoint inViewport);
    void layoutBar();
    void showContentAlpha(double alpha);
    void layoutReel(bool animated);
    void applyLayout(const BatchReelLayout& layout);
    void scrollToCurrent(const BatchReelLayout& layout);
    void updateEdgeMask();
    void pruneTiles(const BatchStripState& strip);
    bool refreshTiles(const BatchStripState& strip, bool animated);
    void updateButtons(const BatchStripState& strip);
    QImage tileImage(const BatchStripClip& clip);
    std::map<UUID, QRectF> tileFrames() const;

    std::shared_ptr<MainScheduler> scheduler_;
    HapticsClient haptics_;
    std::optional<BatchStripState> strip_;
    std::optional<UUID> scrolledToID_;
    std::map<UUID, std::pair<SharedImage, QImage>> tileImages_;
    std::map<UUID, SharedImage> shownThumbnails_;
    std::map<UUID, BatchReelTile*> tiles_;
    std::pair<bool, bool> fades_{false, false};
    std::optional<QPoint> pressAt_;

    QToolButton* gridButton_ = nullptr;
    QToolButton* addButton_ = nullptr;
    QScrollArea* scrollView_ = nullptr;
    QWidget* contentView_ = nullptr;
    QWidget* trackView_ = nullptr;
    BatchReelTile* liftedTile_ = nullptr;
    QWidget* leadingFade_ = nullptr;
    QWidget* trailingFade_ = nullptr;
    Tween* layoutTween_ = nullptr;
    Tween* toolsFade_ = nullptr;
    double shownContentAlpha_ = 1;
    QPointer<QMenu> presentedMenu_;
};

} // namespace tw
