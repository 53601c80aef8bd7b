/*
 * Builds the editor's view tree, connects its inputs to store actions and handles its arrival and
 * departure. Construction runs in a fixed order: views, gestures, callbacks, store subscriptions
 * and finally onAppear, since each step relies on what the earlier ones made. Buttons call the
 * tapped methods, while the overlays and the slider send their actions through callbacks that
 * check whether the screen still exists. Leaving happens once: viewWillDisappear cuts the
 * subscriptions before it empties the player and sends onDisappear.
 */
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlaySync.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/MaskYieldingControlsView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ControlPlate.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoEditorControlsMath.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoEditorNotices.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ViewAlpha.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ZoomingScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/HistoryControlsView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetCard.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchEditorSwitcher.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelView.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/LogConversionNotice.h"
#include "UI/AssetImages.h"
#include "UI/KitColors.h"
#include "UI/LoadingView.h"
#include "UI/SystemSymbols.h"
#include "UI/Tween.h"
#include "UI/Typeface.h"

#include <QLabel>
#include <QThreadPool>
#include <QToolButton>

namespace tw {

namespace va = video_action;

namespace {

QToolButton* makeControlButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setStyleSheet("QToolButton { background: transparent; border: none; }");
    return button;
}

// The job runs on a pool thread, so it must not touch widgets.
VideoFilterViewController::Background liveBackground() {
    return [](std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); };
}

// The fallback is a dark grey, 37 of 255 in each channel or about 0.145, used when the asset
// catalogue has no such name.
QColor loaderColour() {
    if (const auto named = assetColorNamed("BackgroundLoader")) return assetColor(*named);
    return QColor::fromRgbF(37 / 255.0, 37 / 255.0, 37 / 255.0, 1);
}

} // namespace

VideoFilterViewController::VideoFilterViewController(VideoStore store, QWidget* parent)
    : VideoFilterViewController(std::move(store), parent, Options{}) {}

// panelStore_ is scoped from store_, so store_ has to stay declared before it in the class:
// members are initialised in declaration order, whatever this list says.
VideoFilterViewController::VideoFilterViewController(VideoStore store, QWidget* parent, Options options)
    : QWidget(parent), store_(std::move(store)),
      panelStore_(store_.scope(VideoReducerState::panelStateKey, ChildPath(&va::panel::action))),
      options_(std::move(options)) {
    // Calling an empty std::function throws, so the default is filled in before the first use.
    if (!options_.background) options_.background = liveBackground();
    // The strip's height is read from the state directly, as the subscriptions do not exist yet.
    stripHeight_ = state().batchStrip() ? VideoEditorGeometry::batchStripHeight : 0;
    scanFade_ = new Tween(this, options_.scheduler);
    trimFade_ = new Tween(this, options_.scheduler);
    layoutTween_ = new Tween(this, options_.scheduler);
    cropZoomTween_ = new Tween(this, options_.scheduler);
    setupViewHierarchy();
    setupGestures();
    wireCallbacks();
    bindStore();
    observeExportOptions();
    // Sent last, so that the state changes it causes meet subscriptions that are already in place.
    store_.send(va::onAppear{});
}

// Covers a screen that is destroyed without having left through viewWillDisappear; after a normal
// departure these steps have already run. The callbacks are cut here, while the members are
// intact, because QWidget deletes the child views only after this class's members are gone.
VideoFilterViewController::~VideoFilterViewController() {
    observesExport_ = false;
    exportObservation_.cancel();
    cancellables_.clear();
}

// Siblings stack in the order they are created, so the order below is also the order on screen:
// the picture, the mask, blur and crop overlays, the loading cover, then the controls and the
// panel. Moving a line can put one view over another.
void VideoFilterViewController::setupViewHierarchy() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    scrollView_ = new ZoomingScrollView(this);
    // The picture holds the keyboard while nothing else in the editor does:
    // Space there plays and pauses, and Tab goes on to the controls.
    scrollView_->setFocusPolicy(Qt::StrongFocus);
    scrollView_->setAccessibleName(QStringLiteral("Picture"));
    // Made without a parent and then handed to the scroll view as its content. The player, the
    // scan view and the long-press overlay are its children, so they move and zoom with it.
    playerContainerView_ = new QWidget;
    playerContainerView_->installEventFilter(this);
    scrollView_->setContentView(playerContainerView_);
    playerView_ = new VideoPlayerView(playerContainerView_);
    playerView_->setAccessibleName(QStringLiteral("Video"));
    // The callback reports the size of the frame shown. Comparing it with the known size keeps
    // repeated frames of the same size from applying the layout again.
    playerView_->onFrameShown = [this](QSize size) {
        if (QSizeF(size) != knownVideoSize_) applyVideoSize(size);
    };
    auto* feed = options_.scanFeed ? options_.scanFeed : &StabilizationScanFeed::shared();
    stabilizationScanView_ = new StabilizationScanView(playerContainerView_, options_.scheduler, *feed);
    stabilizationScanView_->setAccessibleName(QStringLiteral("Motion scan"));
    stabilizationScanView_->setOpacity(0);
    stabilizationScanView_->hide();
    longPressOverlay_ = new QWidget(playerContainerView_);
    longPressOverlay_->installEventFilter(this);
    // The long-press overlay was created later and would cover the scan view, so the scan view is
    // lifted back on top.
    stabilizationScanView_->raise();

    maskOverlayView_ = new MaskOverlayView(this, options_.scheduler);
    maskOverlayView_->hapticsClient = options_.haptics;
    maskOverlayView_->installEventFilter(this);
    blurCenterOverlayView_ = new BlurCenterOverlayView(this);
    cropOverlayView_ = new CropOverlayView(this);

    // Created after the overlays and before the controls, so while it is shown it hides the
    // picture but leaves the controls in reach.
    loadingContainerView_ = new QWidget(this);
    loadingContainerView_->setAutoFillBackground(true);
    QPalette loader = loadingContainerView_->palette();
    loader.setColor(QPalette::Window, loaderColour());
    loadingContainerView_->setPalette(loader);
    loadingContainerView_->hide();
    loadingIndicator_ = new LoadingView(loadingContainerView_, options_.scheduler);

    controlsContainerView_ = new MaskYieldingControlsView(this);
    playerSlider_ = new PlayerSliderView(controlsContainerView_);
    playerSlider_->setAccessibleName(QStringLiteral("Playback position"));
    trimBand_ = new TrimBandView(panelStore_, controlsContainerView_, options_.scheduler, options_.filmstripSource);
    // The time bubble stands above the controls row, which would cut it off.
    trimBand_->setBubbleHost(this);
    // Both transparent and hidden at the start, so that a fade-in begins from zero once the band
    // is shown.
    setViewAlpha(trimBand_, 0);
    trimBand_->hide();
    // One flag decides the look: it picks the parent of three buttons here and whether the back
    // and save buttons exist at all.
    const bool glass = options_.traits.glassControls;
    playButtonBackground_ = new ControlPlate(controlsContainerView_, glass);
    timeLabel_ = new QLabel(controlsContainerView_);
    timeLabel_->setAccessibleName(QStringLiteral("Playback time"));
    timeLabel_->setFont(fontNamed("ClashDisplay-Light", 12));
    timeLabel_->setStyleSheet("color: white;");
    historyControlsView_ = new HistoryControlsView(panelStore_, controlsContainerView_, options_.traits);
    savePresetButtonBackground_ = new ControlPlate(controlsContainerView_, glass);
    fullscreenButtonBackground_ = new ControlPlate(controlsContainerView_, glass);
    fullscreenDragArea_ = new QWidget(controlsContainerView_);
    fullscreenDragArea_->installEventFilter(this);
    // The glass plates carry their buttons; the older plates sit under them.
    playPauseButton_ = makeControlButton(glass ? playButtonBackground_ : controlsContainerView_);
    fullscreenButton_ = makeControlButton(glass ? fullscreenButtonBackground_ : controlsContainerView_);
    savePresetButton_ = makeControlButton(glass ? savePresetButtonBackground_ : controlsContainerView_);
    savePresetButton_->setIcon(QIcon(assetPixmap("BookmarkAdd", QSize(24, 24), QColor(Qt::white))));
    savePresetButton_->setIconSize(QSize(24, 24));
    savePresetButton_->setAccessibleName(QString::fromStdString(localized("preset.save_title")));

    setupBatchSwitcher();
    panelViewController_ = new PanelViewController(panelStore_, this, options_.panel);
    // Guarded by a QPointer, so a late call from the panel does nothing once this screen is gone.
    panelViewController_->updateSavePresetButtonState = [self = QPointer(this)] {
        if (self) self->updateSavePresetButtonState();
    };

    // With glass controls both pointers stay null, which is why setupGestures checks them before
    // connecting.
    if (!glass) {
        backButton_ = makeControlButton(this);
        backButton_->setIcon(QIcon(assetPixmap("Chevron left", QSize(24, 24), QColor(Qt::white))));
        saveButton_ = makeControlButton(this);
        saveButton_->setIcon(QIcon(systemSymbolPixmap("square.and.arrow.up", QSize(16, 16), QColor(Qt::white))));
        saveButton_->setAccessibleName(QString::fromStdString(localized("export.options.button.export")));
    }
    // These three calls give the player and the two buttons their first contents from the current
    // state, before the store is bound.
    followFrames();
    updatePlayButtonImage();
    updateFullscreenButton();
}

void VideoFilterViewController::setupGestures() {
    scrollView_->installEventFilter(this);
    // The overlays are siblings of the scroll view and do not move with its content, so each
    // scroll has to place them again.
    scrollView_->onScrolled = [this] { syncOverlays(false); };
    // The content is centred when the pinch ends and not during it, so the picture is not moved
    // under the user's fingers.
    scrollView_->onZoomingChanged = [this](bool zooming) {
        isUserZooming_ = zooming;
        if (!zooming) centerScrollContent();
    };
    connect(playPauseButton_, &QToolButton::clicked, this, [this] { playButtonTapped(); });
    connect(fullscreenButton_, &QToolButton::clicked, this, [this] { fullscreenButtonTapped(); });
    connect(savePresetButton_, &QToolButton::clicked, this, [this] { savePresetButtonTapped(); });
    if (backButton_) connect(backButton_, &QToolButton::clicked, this, [this] { backButtonTapped(); });
    if (saveButton_) connect(saveButton_, &QToolButton::clicked, this, [this] { saveButtonTapped(); });
}

void VideoFilterViewController::wireCallbacks() {
    namespace pa = PanelActions;
    QPointer self(this);
    // Turns a function that makes an action into a callback that sends it. For example,
    // onCenterChanged with (0.25, 0.5) calls make, gets setBlurCenter{0.25, 0.5} and passes it to
    // sendPanel. The values are taken by copy, and a call after the screen is gone is dropped.
    auto panelSender = [self](auto make) {
        return [self, make](auto... values) {
            if (self) self->sendPanel(make(values...));
        };
    };
    connectMaskOverlay(*maskOverlayView_, [self](PanelReducerAction action) {
        if (self) self->sendPanel(std::move(action));
    });
    // Shared by the blur centre and the playback slider, so both report the start and end of a
    // drag through the same action.
    auto editing = panelSender([](bool on) { return PanelReducerAction{pa::sliderFilterIntensityChanged{on}}; });
    blurCenterOverlayView_->onCenterChanged = panelSender([](Point2D at) {
        return PanelReducerAction{pa::setBlurCenter{at.x, at.y}};
    });
    blurCenterOverlayView_->onEditingChanged = editing;
    cropOverlayView_->onRectChanged = panelSender([](Rect2D rect) { return PanelReducerAction{pa::cropRectChanged{rect}}; });
    cropOverlayView_->onEditingChanged = panelSender([](bool on) {
        return PanelReducerAction{pa::cropRectEditingChanged{on}};
    });
    // The trim is read at the moment of the drag, not when the callback is wired, so the seek
    // target follows the current trim range.
    playerSlider_->onValueChanged = [self](double value) {
        if (self) self->store_.send(va::seekVideo{seekTarget(value, self->panel().trim())});
    };
    playerSlider_->onEditingChanged = editing;
}

// Panel actions are wrapped and sent through the video store, so they pass through the editor's
// own reducer on the way.
void VideoFilterViewController::sendPanel(PanelReducerAction action) const {
    store_.send(va::panel{std::move(action)});
}

// The haptics client may come without a generator, in which case the call does nothing.
void VideoFilterViewController::lightImpact() const {
    if (options_.haptics.generateFeedback) options_.haptics.generateFeedback(ImpactFeedbackStyle::light);
}

// ---- lifecycle ----

void VideoFilterViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A screen that was left does not come back: its subscriptions are gone.
    if (isOnScreen_ || isLeavingEditor_) return;
    // Qt can show a widget more than once, for instance after it was hidden. The check above lets
    // these two steps run on the first show alone.
    viewWillAppear();
    viewDidAppear();
}

void VideoFilterViewController::viewWillAppear() { isLeavingEditor_ = false; }

void VideoFilterViewController::viewDidAppear() {
    isOnScreen_ = true;
    didAppearOnce_ = true;
    // The notices object may not exist, so each use of it tests for null.
    if (notices_) notices_->setOnScreen(true);
}

void VideoFilterViewController::viewWillDisappear() {
    // A second call returns here, so the steps below, onDisappear included, run once. The flag is
    // never cleared after a departure, since showEvent returns early while it is set.
    if (isLeavingEditor_) return;
    isOnScreen_ = false;
    if (notices_) notices_->setOnScreen(false);
    isLeavingEditor_ = true;
    dismissExportCard();
    // The player may be missing, for instance when no clip has been loaded.
    if (const auto& player = state().filteredPlayer()) player->pause();
    // The subscriptions go before the views are emptied, so a store change cannot fill them again.
    cancellables_.clear();
    observesExport_ = false;
    exportObservation_.cancel();
    if (notices_) notices_->cancel();
    trimBand_->cancelTiles();
    // The player view lets go of its item first and is cleared afterwards; in the other order it
    // would still be following the item when its picture is removed.
    playerView_->follow(nullptr);
    playerView_->clear();
    // Sent last: the reactions to the state it changes are already cut off, so they cannot reach
    // this screen.
    store_.send(va::onDisappear{});
}

} // namespace tw
