/*
 * Places every view of the screen from the window size, the editing state and the fullscreen
 * progress. A resize runs a full pass, which applies the frames, refits the video to the scroll
 * view and then settles crop zoom, centring and overlays. The last progress is kept in
 * appliedProgress_, so passes with other causes repeat the same layout. The video's size and the
 * layout depend on each other: a newly learnt size triggers a layout, and a resized scroll view
 * triggers a new fit.
 */
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterOverlayView.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/View/ProExportOptionsView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/MaskYieldingControlsView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ControlPlate.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ViewAlpha.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ZoomingScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/HistoryControlsView.h"
#include "UI/Tween.h"
#include "UI/WindowLayout.h"

#include <QLabel>
#include <QToolButton>

#include <cmath>

namespace tw {

namespace {

// Rounds outwards so that no edge is cut: x 10.4 with width 20.2 spans 10 to 31 and becomes 21
// wide.
QRect aligned(const QRectF& rect) { return rect.toAlignedRect(); }

} // namespace

VideoEditorGeometry VideoFilterViewController::geometry() const {
    VideoEditorGeometry g;
    g.width = width();
    g.height = height();
    g.regularRegular = horizontalSizeClass(width()) == SizeClass::regular &&
                       verticalSizeClass(height()) == SizeClass::regular;
    g.isTabletWindow = windowLayoutClass(options_.traits, size()) != WindowLayoutClass::phone;
    g.isTrimming = panel().isTrimming();
    g.stripHeight = stripHeight_;
    // Only the side bar layout has these margins. A split window adds 12 on the right and raises
    // the bottom margin from 12 to 30.
    if (inSideBar()) g.editorInsets = QMarginsF(12, 0, g.isSplit() ? 12 : 0, g.isSplit() ? 30 : 12);
    g.videoSize = knownVideoSize_;
    return g;
}

void VideoFilterViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPass();
}

// Every step compares with what it applied last, so a pass without changes
// only recomputes a few numbers.
void VideoFilterViewController::layoutPass() {
    // Waits for the first real window size and then runs once, so later passes do not undo the
    // user's zoom.
    if (!didSetInitialZoom_ && width() > 0 && height() > 0) {
        didSetInitialZoom_ = true;
        scrollView_->setZoomScale(1);
        scrollView_->setContentInset({});
        scrollView_->setContentOffset({});
    }
    // Crossing into or out of the side bar layout changes which buttons show, so their state is
    // refreshed before the frames are applied.
    if (lastShowsSavePresetInToolbar_ != inSideBar()) {
        lastShowsSavePresetInToolbar_ = inSideBar();
        updateSavePresetButtonState();
    }
    const VideoEditorGeometry g = geometry();
    // Layout passes are cheap here (no constraint solver), so the frames are
    // always re-applied; the recorded values keep their meaning for callers.
    lastAppliedVideoInsets_ = VideoEditorGeometry::Insets{g.videoTopInset(), g.normalBottomInset()};
    lastAppliedPanelHeight_ = g.panelHeight() + g.stripHeight;
    applyLayout(appliedProgress_);
    if (exportCard_) exportCard_->setSideCardFrame(exportCardFrame());
    // During a pinch the frames above still apply, but zoom, centring and overlay sync are left
    // alone so the pass does not work against the gesture.
    if (isUserZooming_) return;
    // A running crop zoom places the picture itself.
    if ((isCropZoomed_ || panel().isCropping()) && !cropZoomTween_->isRunning()) updateCropZoom();
    centerScrollContent();
    syncOverlays(trackingLink_);
}

// The progress is recorded first because placeControlsRow, called below, reads it back from
// appliedProgress_.
void VideoFilterViewController::applyLayout(double p) {
    appliedProgress_ = p;
    const VideoEditorGeometry g = geometry();
    frames_ = g.frames(p);
    scrollView_->setGeometry(aligned(frames_.scroll));
    // Copies the scroll view's geometry, so it has to come after the scroll view is placed.
    loadingContainerView_->setGeometry(scrollView_->geometry());
    loadingIndicator_->adjustSize();
    loadingIndicator_->move((loadingContainerView_->width() - loadingIndicator_->width()) / 2,
                            (loadingContainerView_->height() - loadingIndicator_->height()) / 2);
    panelViewController_->setGeometry(aligned(frames_.panel.translated(frames_.panelOffset)));
    batchStripView_->setGeometry(aligned(frames_.strip.translated(frames_.panelOffset)));
    controlsContainerView_->setGeometry(aligned(frames_.controls.translated(frames_.controlsOffset)));
    setViewAlpha(panelViewController_, frames_.panelAlpha);
    setViewAlpha(batchStripView_, frames_.panelAlpha);
    // The loading cover overrides the progress: the controls stay invisible for as long as it
    // shows.
    setViewAlpha(controlsContainerView_, loadingCoverShown_ ? 0 : frames_.controlsAlpha);
    setViewAlpha(historyControlsView_, frames_.historyAlpha);
    // The history controls take the mouse only if the frames allow it, there is history and they
    // are not shown in the side bar. Otherwise clicks pass through to what lies below.
    historyControlsView_->setAttribute(Qt::WA_TransparentForMouseEvents,
                                       !(frames_.historyTakesTouches && historyControlsView_->hasHistory() &&
                                         !historyControlsView_->isShownInSideBar()));
    // The overlays span the whole window rather than the scroll view, so they share the
    // controller's coordinates.
    for (QWidget* overlay : {static_cast<QWidget*>(maskOverlayView_), static_cast<QWidget*>(blurCenterOverlayView_),
                             static_cast<QWidget*>(cropOverlayView_)})
        overlay->setGeometry(rect());
    if (backButton_) backButton_->setGeometry(16, 8, 44, 44);
    // Sits 16 from the right edge. The extra 2 centres its 40 height on the 44 high back button:
    // 10 + 20 and 8 + 22 both give 30.
    if (saveButton_) saveButton_->setGeometry(width() - 16 - 40, 8 + 2, 40, 40);
    // Needs the container's new size, so it follows the setGeometry call for the container above.
    placeControlsRow();
    if (exportCard_) exportCard_->setGeometry(rect());
    refitVideo();
}

// Every frame of a fullscreen change or drag resizes the scroll view: the
// picture is fitted to it again, so it neither stays at the fullscreen size
// (zoomed and cropped inline) nor at the inline size in fullscreen. A size
// learnt while the scroll view had none (the first frame can come before the
// screen's first layout) is fitted once it has one.
void VideoFilterViewController::refitVideo() {
    if (isUserZooming_ || scrollView_->size() == lastScrollViewSize_) return;
    // Before any size has been fitted, the known size stands in. With neither there is nothing to
    // fit yet.
    const QSizeF video = currentVideoSize_.isEmpty() ? knownVideoSize_ : currentVideoSize_;
    if (video.isEmpty()) return;
    // Forgetting the fitted size is what forces the new fit; applyVideoSize would otherwise drop
    // an equal size as a duplicate.
    currentVideoSize_ = {};
    applyVideoSize(video);
}

void VideoFilterViewController::placeControlsRow() {
    timeLabel_->adjustSize();
    controlsRow_ = VideoEditorGeometry::controlsRow(controlsContainerView_->size(), appliedProgress_,
                                                    panel().isTrimming(), inSideBar(),
                                                    historyControlsView_->sizeHint(), timeLabel_->sizeHint());
    const auto& r = controlsRow_;
    playerSlider_->setGeometry(aligned(r.slider));
    trimBand_->setGeometry(aligned(r.trimBand));
    playButtonBackground_->setGeometry(aligned(r.playBackground));
    fullscreenButtonBackground_->setGeometry(aligned(r.fullscreenBackground));
    savePresetButtonBackground_->setGeometry(aligned(r.savePresetBackground));
    historyControlsView_->setGeometry(aligned(r.history));
    timeLabel_->setGeometry(aligned(r.timeLabel));
    fullscreenDragArea_->setGeometry(aligned(r.dragArea));
    for (auto* plate : {playButtonBackground_, fullscreenButtonBackground_, savePresetButtonBackground_})
        static_cast<ControlPlate*>(plate)->setCornerRadius(r.backgroundCornerRadius);
    // A button inside its plate needs a position relative to the plate, a sibling takes the row's
    // frame as it is. With the plate at (10, 4), a frame at (14, 8) becomes (4, 4). The plates
    // must therefore be placed first. The icon takes three quarters of the side, so 40 gives 30.
    const auto place = [](QToolButton* button, const QRectF& frame, QWidget* plate) {
        const double side = frame.width();
        const double iconSide = std::round(side * 0.75);
        button->setIconSize(QSize(int(iconSide), int(iconSide)));
        if (button->parentWidget() == plate)
            button->setGeometry(aligned(QRectF(frame.topLeft() - plate->geometry().topLeft(), frame.size())));
        else
            button->setGeometry(aligned(frame));
        button->raise();
    };
    place(playPauseButton_, r.playButton, playButtonBackground_);
    place(fullscreenButton_, r.fullscreenButton, fullscreenButtonBackground_);
    place(savePresetButton_, r.savePresetBackground, savePresetButtonBackground_);
    // Stacking order matters: the drag area goes on top, then the play and fullscreen buttons
    // above it, so that it does not catch their clicks.
    fullscreenDragArea_->raise();
    playPauseButton_->raise();
    fullscreenButton_->raise();
}

void VideoFilterViewController::updateSavePresetButtonState() {
    const bool canSave = panel().hasEdits();
    const bool sideBar = inSideBar();
    historyControlsView_->setShownInSideBar(sideBar);
    const bool history = historyControlsView_->hasHistory() && !sideBar;
    historyControlsView_->setVisible(history);
    historyControlsView_->setAttribute(Qt::WA_TransparentForMouseEvents, !history);
    // Saving a preset is offered in the row only when there are edits and the side bar layout is
    // off; the button and its plate show and hide together.
    const bool preset = canSave && !sideBar;
    savePresetButton_->setVisible(preset);
    savePresetButtonBackground_->setVisible(preset);
    // The row is computed from the side bar state and the history controls' size hint, so it is
    // placed again after they may have changed.
    placeControlsRow();
}

void VideoFilterViewController::applyVideoSize(QSizeF size) {
    if (size.width() > 0 && size.height() > 0 && size != knownVideoSize_) {
        // Stored before applyLayout because geometry() reads it for the insets.
        knownVideoSize_ = size;
        // The regular-window insets follow the video's shape.
        applyLayout(appliedProgress_);
    }
    const QSizeF bounds = scrollView_->size();
    // Without a scroll view size the video size stays in knownVideoSize_ only, and refitVideo fits
    // it later. A size already fitted ends here too.
    if (bounds.width() <= 0 || bounds.height() <= 0 || size == currentVideoSize_) return;
    currentVideoSize_ = size;
    lastScrollViewSize_ = bounds;
    // A later size change would animate on a phone; the desktop refits at once.
    scrollView_->setContentBaseSize(fittedVideoSize(size, bounds));
    centerScrollContent();
    syncOverlays(false);
    // The item's new size may be the one a crop freeze waits for.
    renderedCropChanged();
}

void VideoFilterViewController::centerScrollContent() {
    const QMarginsF inset = centringInsets(scrollView_->contentSize(), scrollView_->size());
    if (inset != scrollView_->contentInset()) scrollView_->setContentInset(inset);
    // At scale 1 or below the offset is pinned to the insets: 50 left and 200 top give (-50,
    // -200). Above 1 it is left alone, so the user's panning survives.
    if (scrollView_->zoomScale() <= 1) scrollView_->setContentOffset({-inset.left(), -inset.top()});
}

// Empty when there is no panel beside the video, that is without a split or in fullscreen.
// Otherwise the card takes the panel's place, so the panel must already have its frame.
std::optional<QRectF> VideoFilterViewController::exportCardFrame() const {
    const VideoEditorGeometry g = geometry();
    if (!g.isSplit() || state().isPlayerFullScreen()) return std::nullopt;
    const QRectF panel(panelViewController_->geometry());
    // A short window gives the card the whole height beside the video, from
    // just below the top, so fewer of its options have to scroll.
    if (g.isTabletWindow && height() < VideoEditorGeometry::shortWindowHeight) {
        // Only the top moves and the bottom stays with the panel: a panel from 200 to 500 gives a
        // card from 8 to 500, 492 high.
        const double top = 8;
        return QRectF(panel.left(), top, panel.width(), panel.bottom() - top);
    }
    return panel;
}

} // namespace tw
