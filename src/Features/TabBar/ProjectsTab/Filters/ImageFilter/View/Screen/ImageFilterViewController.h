#pragma once

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducer.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTransition.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/CropZoomStage.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorLayout.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PanelViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetPromptViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetCard.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/StoreFieldObserver.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "Rendering/Crop/CropState.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QToolButton;

namespace tw {

class BatchEditorSwitcher;
class BlurCenterOverlayView;
class CropOverlayView;
class EditorScrollView;
class HistoryControlsView;
class MaskOverlayView;
class OriginalImageView;
class SizeGuardedImageView;

// The photo editor screen: the zoomable picture above (or, in a wide window,
// beside) the grading panel, undo/redo and save-preset controls between them,
// the batch strip above the panel, and the mask, blur-centre and crop overlays
// over everything. It follows the photo editor's store and sends its actions;
// it never changes state itself.
class ImageFilterViewController : public QWidget {
public:
    using ImageStore = Store<ImageReducer::State, ImageReducer::Action>;
    using PanelStore = Store<PanelReducer::State, PanelReducer::Action>;
    // Runs a job off the GUI thread; the live one uses the global thread pool.
    using Background = std::function<void(std::function<void()>)>;

    struct Options {
        PlatformTraits traits = PlatformTraits::desktop();
        // The window keeps a side bar along a vertical edge (undo, redo and save-preset live there).
        bool verticalBarEdge = false;
        EdgeInsets safeArea;
        std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared();
        Background background;
        PanelViewController::Options panel;
    };

    static constexpr double minZoomScale = 0.4;
    static constexpr double maxZoomScale = 4.0;

    explicit ImageFilterViewController(ImageStore store, QWidget* parent = nullptr);
    ImageFilterViewController(ImageStore store, QWidget* parent, Options options);
    ~ImageFilterViewController() override;

    // Shared layout rules (the video editor screen has the same ones).
    EditorWindow editorWindow() const;
    bool isRegularLayout() const;
    EdgeInsets sideInsets() const;
    double topInset() const;
    EditorLayout makeEditorLayout() const;
    void applyEditorLayout();
    // One layout pass; resizes run it, and so does a deferred request.
    void viewDidLayoutSubviews();

    void updateSavePresetButtonState();
    void updateOverlays();
    void clipMaskOverlayToImageArea();
    void applyCropZoom(bool animated);
    void updateOriginalImageForCrop();
    // Holds the picture still while a crop change is rendered.
    void freezeCropDisplay();
    void endCropFreeze();
    void refreshBatchStrip(const std::optional<BatchStripState>& strip, bool isCropping, bool hasActiveMask);

    // Button, gesture and presentation targets.
    void backButtonTapped();
    void saveButtonTapped();
    void savePresetButtonTapped();
    void handleLongPress(bool began);
    void handleDoubleTap(QPointF inImage);
    void presentationControllerDidDismiss();
    // Escape: closes the topmost of the prompt and the save-preset sheet; false when neither is up.
    bool closeTopmostOnEscape();

    // Parts, for tests and the hosts.
    EditorScrollView* scrollView() const { return scrollView_; }
    QWidget* imageContainerView() const;
    SizeGuardedImageView* filteredImageView() const { return filteredImageView_; }
    OriginalImageView* originalImageView() const { return originalImageView_; }
    MaskOverlayView* maskOverlayView() const { return maskOverlayView_; }
    BlurCenterOverlayView* blurCenterOverlayView() const { return blurCenterOverlayView_; }
    CropOverlayView* cropOverlayView() const { return cropOverlayView_; }
    HistoryControlsView* historyControlsView() const { return historyControlsView_; }
    PanelViewController* panelViewController() const { return panelViewController_; }
    QWidget* reelView() const { return reelView_; }
    BatchEditorSwitcher* batchSwitcher() const { return batchSwitcher_.get(); }
    QToolButton* savePresetButton() const { return savePresetButton_; }
    QWidget* savePresetButtonBackground() const { return savePresetButtonBackground_; }
    QToolButton* backButton() const { return backButton_; }
    QToolButton* saveButton() const { return saveButton_; }
    QMenu* saveButtonMenu() const { return saveMenu_; }
    SavePresetViewController* presentedSavePresetSheet() const { return savePresetSheet_; }
    SavePresetPromptViewController* savePresetPrompt() const { return savePresetPrompt_; }
    const std::optional<EditorLayout>& lastAppliedLayout() const { return lastAppliedLayout_; }
    int appliedLayoutCount() const { return appliedLayoutCount_; }
    double stripHeight() const;
    bool isCropZoomed() const { return isCropZoomed_; }
    bool isHistoryBesideSavePreset() const { return historyBesideSavePreset_; }
    QWidget* cropFreezeView() const { return cropFreezeView_; }
    QMessageBox* switchFailureAlert() const { return switchFailureAlert_; }
    CropZoomTransition* cropZoomTransition() const { return cropZoomTransition_; }
    // The picture's rectangle on screen, in this view's coordinates.
    QRectF mediaRect() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupViews();
    void setupOverlays();
    void setupNavigationButtons();
    void setupBatchSwitcher();
    void placeViews();
    void fitImageViewsToContainer();
    void endLongPress();
    void setNeedsLayout();
    void updateHistoryControlsPlacement(bool showsSavePreset);
    bool showsSavePreset() const;
    double imageAspect() const;
    void centreContentInsets();
    void updateMaskOverlay(const PanelReducerState& panel, const QRectF& media);
    void updateBlurOverlay(const PanelReducerState& panel, const QRectF& media);
    void updateCropOverlay(const PanelReducerState& panel, const QRectF& media);
    void updateGestures(const PanelReducerState& panel);
    void updateStripHeight(const std::optional<BatchStripState>& strip, bool busy);
    void updateSaveButtonMenu(const std::optional<BatchStripState>& strip);

    void bindStore();
    void syncToolbarAndPresentations();
    void observeToolbar();
    void newSourceImage();
    // The ungraded photo for the hold, with the reader of its file for a zoom past the copy the editor holds.
    void showOriginalPhoto();
    void batchSwitchFailed();
    void applyPreview(const std::optional<Image>& preview);
    void cropChanged();
    void cropRendered();
    CropZoomScene cropZoomScene() const;
    bool beginRotateTransition();
    bool beginEnterCropTransition();
    bool beginLeaveCropTransition();
    bool startCropZoomTransition(const CropZoomParts& parts, bool enters);
    std::optional<QRectF> targetCropRect(double aspect) const;
    void finishCropZoomTransition();
    void presentSavePresetSheet();
    void presentSavePresetCard(SavePresetViewController* sheet);
    void presentSavePresetPrompt();
    void showPresetSavedToast();

    const ImageReducer::State& state() const { return store_.state(); }
    const PanelReducerState& panel() const { return store_.state().panelState(); }
    void send(ImageReducer::Action action) const { store_.send(std::move(action)); }
    void sendPanel(PanelReducer::Action action) const;

    ImageStore store_;
    PanelStore panelStore_;
    Options options_;
    HapticsClient hapticsClient_;
    StoreFieldObserver::Handles cancellables_;
    ObservationSubscription toolbarObservation_;
    bool toolbarObserved_ = false;

    bool didSetInitialZoom_ = false;
    bool isPresetSheetPresented_ = false;
    std::optional<EditorLayout> lastAppliedLayout_;
    int appliedLayoutCount_ = 0;
    std::optional<EdgeInsets> lastAppliedSideInsets_;
    std::optional<bool> lastShowsSavePresetInToolbar_;
    QSize lastScrollViewSize_;
    // Worked out on first use, then changed only by the strip refresh.
    mutable std::optional<double> stripHeight_;
    bool savePresetOnBand_ = false;
    bool historyBesideSavePreset_ = false;
    double savePresetTrailingOffset_ = -16;
    double historyTrailingOffset_ = -16;
    bool layoutPosted_ = false;
    bool isCropZoomed_ = false;
    std::optional<CropState> originalImageCrop_;
    int longPressGeneration_ = 0;
    bool longPressBegan_ = false;
    // Where the press that may become a hold went down (screen coordinates), until it moves or ends.
    std::optional<QPointF> pressedAt_;
    bool longPressEnabled_ = true;

    EditorScrollView* scrollView_ = nullptr;
    SizeGuardedImageView* filteredImageView_ = nullptr;
    OriginalImageView* originalImageView_ = nullptr;
    MaskOverlayView* maskOverlayView_ = nullptr;
    BlurCenterOverlayView* blurCenterOverlayView_ = nullptr;
    CropOverlayView* cropOverlayView_ = nullptr;
    HistoryControlsView* historyControlsView_ = nullptr;
    QWidget* savePresetButtonBackground_ = nullptr;
    QToolButton* savePresetButton_ = nullptr;
    QWidget* reelView_ = nullptr;
    PanelViewController* panelViewController_ = nullptr;
    QToolButton* backButton_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    QMenu* saveMenu_ = nullptr;
    QPointer<SavePresetViewController> savePresetSheet_;
    std::unique_ptr<SavePresetCard> savePresetCard_;
    QPointer<QWidget> cropFreezeView_;
    QPointer<QMessageBox> switchFailureAlert_;
    bool cropFreezeKeepsBox_ = false;
    int cropFreezeGeneration_ = 0;
    QPointer<CropZoomTransition> cropZoomTransition_;
    bool cropZoomEnters_ = false;
    bool cropZoomEndPending_ = false;
    QPointer<SavePresetPromptViewController> savePresetPrompt_;
    // Last, so it goes first and takes its reel with it.
    std::unique_ptr<BatchEditorSwitcher> batchSwitcher_;
};

} // namespace tw
