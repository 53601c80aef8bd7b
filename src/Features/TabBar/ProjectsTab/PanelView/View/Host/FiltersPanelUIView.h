#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Previews/FilterPreviewService.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/LookTileItems.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/StoreFieldObserver.h"
#include "Platform/Architecture/Store.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;

namespace tw {

class CategoryDotsView;
class PresetCell;
class RowEndFadeView;
class TileStrip;
class UnidirectionalSliderView;

// A question before something is deleted: the panel's delete confirmations.
struct DeleteConfirmation {
    QString title;
    QString message;
    QString cancelTitle;
    QString deleteTitle;
};

// The look panel: a row of look categories, the tiles of the current category
// (the None tile, then its looks; the user's presets in `myPresets`; an add
// tile first in `imported`) and the look's intensity slider. Each look tile
// shows the picture graded with that look, from the panel's own preview
// cache. In a narrow tablet-style side bar the tiles form a three-column grid
// and a pager (chevrons, title, dots, swipes) takes the category row's place.
//
// It keeps no editing state: it shows the panel state and sends panel actions.
class FiltersPanelUIView : public QWidget {
public:
    using PanelStore = Store<PanelReducer::State, PanelReducer::Action>;
    // Shows the question; calls the handler only when the user confirms. The
    // live one is a window-modal message box; without a window nothing shows.
    using ConfirmDelete = std::function<void(QWidget* panel, const DeleteConfirmation&, std::function<void()> onDelete)>;

    struct Options {
        std::shared_ptr<FilterPreviewService> previewService; // a new one when null
        std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared();
        PlatformTraits traits = PlatformTraits::desktop();
        // Whether the window sits beside a side bar (see PanelGridInputs).
        bool verticalBarEdge = false;
        ConfirmDelete confirmDelete;
    };

    static constexpr Clock::Duration previewReloadInterval = std::chrono::milliseconds(100);

    explicit FiltersPanelUIView(PanelStore store, QWidget* parent = nullptr);
    FiltersPanelUIView(PanelStore store, QWidget* parent, Options options);
    ~FiltersPanelUIView() override;

    // Follows the store; the host calls it each time it is about to appear.
    void observeStore();

    TileStrip* categoriesCollectionView() const { return categories_; }
    TileStrip* filtersCollectionView() const { return filters_; }
    QLabel* intensityLabel() const { return intensityLabel_; }
    UnidirectionalSliderView* intensitySlider() const { return intensitySlider_; }
    QWidget* categoryHeaderView() const { return header_; }
    QAbstractButton* previousCategoryButton() const { return previous_; }
    QAbstractButton* nextCategoryButton() const { return next_; }
    QAbstractButton* categoryTitleButton() const { return titleButton_; }
    CategoryDotsView* categoryDots() const { return dots_; }
    RowEndFadeView* gridEndFade() const { return gridEndFade_; }
    std::optional<bool> appliedGridLayout() const { return appliedGridLayout_; }
    const std::shared_ptr<FilterPreviewService>& previewService() const { return previewService_; }
    // Reloads of the tile strip so far.
    int tileReloads() const { return tileReloads_; }

    void previousCategoryTapped();
    void nextCategoryTapped();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const PanelReducer::State& state() const { return store_.state(); }
    void send(PanelReducer::Action action) const { store_.send(std::move(action)); }

    // Building and layout.
    void setupUI();
    QWidget* makeHeader();
    void layoutPanel();
    void placeRow();
    void placeGrid();
    void applyLayout(bool grid);
    void updateCategoryHeader();
    bool wantsGrid() const;

    // Cells and input.
    LookTileItems tileItems() const;
    QWidget* makeCategoryCell(int item, QWidget* parent);
    QWidget* makeTile(int item, QWidget* parent);
    void fillPresetCell(PresetCell* cell, const LookTileItem& tile) const;
    bool tileSelected(const LookTileItem& tile) const;
    QImage lookPicture(const FilterData& look) const;
    QImage workingPicture() const;
    void categoryTapped(int item);
    void tileTapped(int item);
    void tileLongPressed(int item);
    void selectDirectory(DirectoryName category);
    void confirmDeletePreset(const PresetData& preset);
    void confirmDeleteImportedLook(const FilterData& look);

    // Following the store.
    void previewSwitch(const SharedImage& image);
    void subscribeToPreviews();
    void previewReady();
    void reloadTiles();
    void refreshCategoryCells();
    void refreshVisibleTiles();
    void updateIntensityControls();
    void scrollToSelection(bool animated);
    void alignCategoryRow(bool animated);
    bool scrollCategoryRowToSelection(bool animated);
    void later(std::function<void()> work);

    PanelStore store_;
    StoreFieldObserver::Handles cancellables_;
    HapticsClient hapticsClient_;
    std::shared_ptr<FilterPreviewService> previewService_;
    std::shared_ptr<MainScheduler> scheduler_;
    PlatformTraits traits_;
    bool verticalBarEdge_;
    ConfirmDelete confirmDelete_;

    TileStrip* categories_ = nullptr;
    TileStrip* filters_ = nullptr;
    QLabel* intensityLabel_ = nullptr;
    UnidirectionalSliderView* intensitySlider_ = nullptr;
    std::optional<bool> appliedGridLayout_;
    RowEndFadeView* categoriesEndFade_ = nullptr;
    RowEndFadeView* filtersEndFade_ = nullptr;
    RowEndFadeView* gridEndFade_ = nullptr;
    QAbstractButton* previous_ = nullptr;
    QAbstractButton* next_ = nullptr;
    QAbstractButton* titleButton_ = nullptr;
    CategoryDotsView* dots_ = nullptr;
    QWidget* header_ = nullptr;
    bool isInitialLoad_ = true;
    std::optional<UUID> previewsProjectID_;

    // The preview channel speaks from the render thread; this relay forwards
    // to the panel while it lives.
    struct PreviewRelay;
    std::shared_ptr<PreviewRelay> relay_;
    PreviewReadySubject::Subscription previewSubscription_;
    bool previewReloadPending_ = false;
    int tileReloads_ = 0;
    mutable std::pair<const PixelBuffer*, QImage> workingPicture_;
};

} // namespace tw
