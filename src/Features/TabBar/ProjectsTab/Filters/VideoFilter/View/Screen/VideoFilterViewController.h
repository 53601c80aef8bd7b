#pragma once

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerAction.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerState.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/CropZoomStage.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/FullscreenDragGate.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoEditorGeometry.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/TrimBandView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/PanelViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/StoreFieldObserver.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Architecture/Store.h"
#include "Stabilization/StabilizationScanFeed.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;

namespace tw {

class BatchEditorSwitcher;
class BlurCenterOverlayView;
class CropOverlayView;
class MaskOverlayView;
class HistoryControlsView;
class MaskYieldingControlsView;
class PlayerSliderView;
class ProExportOptionsView;
class SavePresetCard;
class SavePresetViewController;
class StabilizationScanView;
class Tween;
class VideoEditorNotices;
class VideoPlayerView;
class ZoomingScrollView;

// The video editor screen: the zoomable player with the editing overlays over
// it, the controls row (slider or trim band, play, time, undo and redo, save
// preset, fullscreen), the batch strip and the panel host. It mirrors the
// editor's store into its views through one subscription per value (each
// dropping repeats, delivered on the Qt loop after the action that changed
// it) and turns every input into an action; it never changes state itself.
//
// Construction is the view's load: it builds the views, binds the store and
// sends `onAppear`. The navigation host calls viewWillDisappear() when it
// takes the screen away; the store subscriptions end there for good.
class VideoFilterViewController : public QWidget {
public:
    using VideoStore = Store<VideoReducerState, VideoReducerAction>;
    using PanelStore = Store<PanelReducerState, PanelReducerAction>;
    using Background = std::function<void(std::function<void()>)>;

    struct Options {
        PlatformTraits traits = PlatformTraits::desktop();
        // The window's side bar carries undo, redo and save preset.
        bool verticalBarEdge = false;
        std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared();
        HapticsClient haptics = HapticsClient::live();
        PanelViewController::Options panel;
        // Frames of the clip: the filmstrip's tiles and the save-preset sheet's thumbnail.
        TrimBandView::SourceFactory filmstripSource = &FilmstripFrameSource::live;
        // Where the thumbnail is made; Qt's thread pool when none is given.
        Background background;
        StabilizationScanFeed* scanFeed = nullptr; // the shared feed when none
    };

    enum class PanPhase { began, changed, ended, cancelled };

    explicit VideoFilterViewController(VideoStore store, QWidget* parent = nullptr);
    VideoFilterViewController(VideoStore store, QWidget* parent, Options options);
    ~VideoFilterViewController() override;

    // ---- lifecycle ----
    void viewWillDisappear();
    bool isOnScreen() const { return isOnScreen_; }

    // ---- inputs (the buttons and gestures call these) ----
    void backButtonTapped();
    void saveButtonTapped();
    void playButtonTapped();
    void savePresetButtonTapped();
    void fullscreenButtonTapped();
    // Escape: closes the topmost of the save-preset prompt, the save-preset
    // sheet, the export card and fullscreen; false when none of them is up.
    bool closeTopmostOnEscape();
    // Space on the picture: plays or pauses as the play button does, unless a
    // sheet, card or prompt lies over the editor or the button is not there.
    bool playOrPauseFromKeyboard();
    // Whether one of the editor's own sheets, cards or prompts is up.
    bool showsSheet() const;
    void handleLongPress(bool pressing);
    // `at` in the player container's coordinates.
    void handleDoubleTap(QPointF at);
    // The vertical translation and velocity of a drag, in points and points per second.
    void handleControlsPan(PanPhase phase, double translationY, double velocityY);
    // The zoomable video's scroll state, as the fullscreen drag's gate reads it.
    VideoScrollMetrics scrollMetrics() const;
    bool isZoomedIn() const;

    // ---- layout ----
    void applyLayout(double fullscreenProgress);
    void applyVideoSize(QSizeF size);
    void centerScrollContent();
    void syncOverlays(bool tracking = false);
    void updateSavePresetButtonState();
    VideoEditorGeometry geometry() const;
    // Brackets an animation of the player geometry: while any is open and a
    // mask or the crop tool is in use, the overlays follow on every frame.
    void beginMaskOverlayTracking();
    void endMaskOverlayTracking();
    bool isTrackingMaskOverlay() const { return trackingLink_; }
    int maskOverlayTrackingRequests() const { return trackingRequests_; }
    // Zooms out while the crop tool is open so the whole frame fits the video
    // area; animated, the overlays follow the zoom frame by frame.
    void updateCropZoom(bool animated = false);
    bool isCropZoomed() const { return isCropZoomed_; }
    // The part of the scroll view the picture may take, in its coordinates; none when too small.
    std::optional<QRectF> videoFitArea() const;
    // Where a picture of `aspect` (width over height) shows, in the screen's coordinates.
    std::optional<QRectF> videoRect(double aspect) const;
    // While the player re-renders a changed crop, a snapshot of the old
    // picture (or a crop zoom flying it into its new place) stands in.
    void beginCropFreeze();
    void endCropFreeze();
    QWidget* cropFreezeView() const { return cropFreezeView_.data(); }
    CropZoomTransition* cropZoomTransition() const { return cropZoomTransition_.data(); }
    bool cropFreezeKeepsBox() const { return cropFreezeKeepsBox_; }
    // Where the export card docks in the split arrangement; none otherwise and in fullscreen.
    std::optional<QRectF> exportCardFrame() const;

    // ---- views, for the host and for tests ----
    ZoomingScrollView* scrollView() const { return scrollView_; }
    QWidget* playerContainerView() const { return playerContainerView_; }
    VideoPlayerView* playerView() const { return playerView_; }
    StabilizationScanView* stabilizationScanView() const { return stabilizationScanView_; }
    QWidget* longPressOverlay() const { return longPressOverlay_; }
    MaskOverlayView* maskOverlayView() const { return maskOverlayView_; }
    BlurCenterOverlayView* blurCenterOverlayView() const { return blurCenterOverlayView_; }
    CropOverlayView* cropOverlayView() const { return cropOverlayView_; }
    QWidget* loadingContainerView() const { return loadingContainerView_; }
    MaskYieldingControlsView* controlsContainerView() const { return controlsContainerView_; }
    QWidget* fullscreenDragArea() const { return fullscreenDragArea_; }
    PlayerSliderView* playerSlider() const { return playerSlider_; }
    QToolButton* playPauseButton() const { return playPauseButton_; }
    QWidget* playButtonBackground() const { return playButtonBackground_; }
    QLabel* timeLabel() const { return timeLabel_; }
    QToolButton* fullscreenButton() const { return fullscreenButton_; }
    QWidget* fullscreenButtonBackground() const { return fullscreenButtonBackground_; }
    QToolButton* savePresetButton() const { return savePresetButton_; }
    QWidget* savePresetButtonBackground() const { return savePresetButtonBackground_; }
    HistoryControlsView* historyControlsView() const { return historyControlsView_; }
    PanelViewController* panelViewController() const { return panelViewController_; }
    // Only in the older look; null in the newer one, where the navigation bar carries them.
    QToolButton* backButton() const { return backButton_; }
    QToolButton* saveButton() const { return saveButton_; }
    TrimBandView* trimBand() const { return trimBand_; }
    QWidget* batchStripView() const { return batchStripView_; }
    BatchEditorSwitcher* batchSwitcher() const { return batchSwitcher_.get(); }
    // The coming clip's thumbnail over the player while the editor switches to it.
    QWidget* switchCoverView() const { return switchCoverView_.data(); }
    QWidget* batchExportStillView() const { return batchExportStillView_.data(); }
    ProExportOptionsView* exportCard() const;

    // ---- state shown, for tests ----
    double stripHeight() const { return stripHeight_; }
    double appliedFullscreenProgress() const { return appliedProgress_; }
    QSizeF knownVideoSize() const { return knownVideoSize_; }
    QSizeF currentVideoSize() const { return currentVideoSize_; }
    // The fullscreen control's image: "checkmark" while trimming, else "Minimize" or "Face Scan Square".
    QString fullscreenButtonImage() const { return fullscreenImage_; }
    QString playButtonImage() const { return playImage_; }
    const VideoEditorGeometry::Frames& appliedFrames() const { return frames_; }
    const VideoEditorGeometry::ControlsRow& appliedControlsRow() const { return controlsRow_; }
    bool isUserZooming() const { return isUserZooming_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupViewHierarchy();
    void setupBatchSwitcher();
    void prepareSwitch(const std::optional<BatchStripClip>& clip);
    void showSwitchCover(const std::optional<BatchStripClip>& clip);
    void revealAfterSwitch();
    void checkSwitchReveal(unsigned generation, Clock::Instant deadline);
    void fadeOutSwitchCover(unsigned generation);
    void removeSwitchCover();
    void setupGestures();
    void wireCallbacks();
    void bindStore();
    void bindOverlayInputs();
    void observeExportOptions();
    void makePresetThumbnail(SavePresetViewController* sheet);
    void presentSavePresetCard(SavePresetViewController* sheet);
    void viewWillAppear();
    void viewDidAppear();
    void layoutPass();
    void refitVideo();
    void placeControlsRow();

    // Reactions to the store.
    void stabilizationScanChanged(bool active);
    void trimModeChanged(bool trimming);
    void loadingChanged(bool loading);
    void timeChanged();
    void fullscreenChanged(bool fullscreen);
    void batchStripChanged(bool hasStrip, bool toolsActive);
    void batchExportStillChanged(const SharedImage& still, bool loading);
    void fadeOutBatchExportStill();
    void followFrames();
    void updatePlayButtonImage();
    void showPlayButtonImage(const QString& image);
    void updateFullscreenButton();
    void applyFullscreenChrome();
    void settleLayout(double target, double seconds);
    void scheduleTrackingTick(unsigned generation);
    void syncCropOverlay(const PanelReducerState& panel, const Rect2D& media, bool rendered);
    void stopCropZoomAnimation();
    void renderedCropChanged();
    QRectF playerRect() const;
    CropZoomScene cropZoomScene() const;
    bool makeRotationZoom();
    bool makeEnterCropZoom();
    bool makeLeaveCropZoom();
    bool beginCropZoom(const CropZoomParts& parts, bool enters);
    void scheduleCropFreezeTimeout(Clock::Duration delay);
    void fadeOutFreeze(QWidget* view, double seconds, bool fadesCropIn, bool keepsBox);
    void stopLayoutAnimation();

    // The export options card.
    void presentExportCard();
    void dismissExportCard();
    void setExportCardShown(bool shown);

    void sendPanel(PanelReducerAction action) const;
    void lightImpact() const;
    const VideoReducerState& state() const { return store_.state(); }
    const PanelReducerState& panel() const { return store_.state().panelState(); }
    bool inSideBar() const { return options_.verticalBarEdge; }

    VideoStore store_;
    PanelStore panelStore_;
    Options options_;
    StoreFieldObserver::Handles cancellables_;
    ObservationSubscription exportObservation_;
    bool observesExport_ = true;

    ZoomingScrollView* scrollView_ = nullptr;
    QWidget* playerContainerView_ = nullptr;
    VideoPlayerView* playerView_ = nullptr;
    StabilizationScanView* stabilizationScanView_ = nullptr;
    QWidget* longPressOverlay_ = nullptr;
    MaskOverlayView* maskOverlayView_ = nullptr;
    BlurCenterOverlayView* blurCenterOverlayView_ = nullptr;
    CropOverlayView* cropOverlayView_ = nullptr;
    QWidget* loadingContainerView_ = nullptr;
    QWidget* loadingIndicator_ = nullptr;
    MaskYieldingControlsView* controlsContainerView_ = nullptr;
    QWidget* fullscreenDragArea_ = nullptr;
    PlayerSliderView* playerSlider_ = nullptr;
    QToolButton* playPauseButton_ = nullptr;
    QWidget* playButtonBackground_ = nullptr;
    QLabel* timeLabel_ = nullptr;
    QToolButton* fullscreenButton_ = nullptr;
    QWidget* fullscreenButtonBackground_ = nullptr;
    QToolButton* savePresetButton_ = nullptr;
    QWidget* savePresetButtonBackground_ = nullptr;
    HistoryControlsView* historyControlsView_ = nullptr;
    PanelViewController* panelViewController_ = nullptr;
    QToolButton* backButton_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    TrimBandView* trimBand_ = nullptr;
    QWidget* batchStripView_ = nullptr;
    QPointer<QWidget> batchExportStillView_;
    QPointer<QWidget> switchCoverView_;
    // Grows with every switch, so the reveal and the fade of an earlier one stop.
    unsigned switchCoverGeneration_ = 0;
    QPointer<ProExportOptionsView> exportCard_;
    std::unique_ptr<SavePresetCard> savePresetCard_;
    QPointer<SavePresetViewController> savePresetSheet_;
    VideoEditorNotices* notices_ = nullptr;

    Tween* scanFade_ = nullptr;
    Tween* trimFade_ = nullptr;
    Tween* layoutTween_ = nullptr;
    Tween* cropZoomTween_ = nullptr;
    bool cropZoomTracked_ = false;
    QPointer<QWidget> cropFreezeView_;
    bool cropFreezeKeepsBox_ = false;
    unsigned cropFreezeGeneration_ = 0;
    QPointer<CropZoomTransition> cropZoomTransition_;
    bool cropZoomEnters_ = false;
    bool cropZoomEndPending_ = false;

    double stripHeight_ = 0;
    double appliedProgress_ = 0;
    VideoEditorGeometry::Frames frames_;
    VideoEditorGeometry::ControlsRow controlsRow_;
    std::optional<double> lastAppliedPanelHeight_;
    std::optional<bool> lastShowsSavePresetInToolbar_;
    std::optional<VideoEditorGeometry::Insets> lastAppliedVideoInsets_;
    QSizeF knownVideoSize_;
    QSizeF currentVideoSize_;
    QSizeF lastScrollViewSize_;
    bool didSetInitialZoom_ = false;
    bool isUserZooming_ = false;
    double initialPanY_ = 0;
    bool isOnScreen_ = false;
    bool didAppearOnce_ = false;
    bool isLeavingEditor_ = false;
    bool isCropZoomed_ = false;
    bool loadingCoverShown_ = false;
    int trackingRequests_ = 0;
    bool trackingLink_ = false;
    bool layoutTracked_ = false;
    unsigned trackingGeneration_ = 0;
    // A mouse drag as a pan gesture: its translation from the press and the
    // velocity over the last step, timed by the screen's scheduler.
    struct MouseDrag {
        QPointF pressedAt;
        QPointF lastAt;
        Clock::Instant lastTime{};
        double velocityY = 0;
        bool moved = false;
        // On zoomed content: the scroll view pans until the first movement
        // shows whether the drag starts the fullscreen drag instead.
        bool undecided = false;
    };
    std::optional<MouseDrag> scrollDrag_;
    std::optional<MouseDrag> areaDrag_;
    // The touch paths the overlays leave open.
    bool longPressEnabled_ = true;
    bool doubleTapEnabled_ = true;
    bool fullscreenPanEnabled_ = true;
    QString fullscreenImage_;
    QString playImage_;
    std::weak_ptr<PlayerItem> followedItem_;
    // Last, so it goes first and takes its reel with it.
    std::unique_ptr<BatchEditorSwitcher> batchSwitcher_;
};

} // namespace tw
