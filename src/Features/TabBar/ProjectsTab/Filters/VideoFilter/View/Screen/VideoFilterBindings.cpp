/*
 * Ties the video editor's views to its state. bindStore registers observers that call a handler
 * when a value computed from the store changes, and user choices travel back as actions sent to
 * the store or the panel. Fades and layout animations start from the value now on screen, so a
 * change halfway through does not jump. Switching clips takes the longest path: prepareSwitch
 * resets the controls and raises a cover, loadingChanged starts the reveal, and a generation
 * counter tells late timers that another switch has begun. setupBatchSwitcher has to run before
 * the strip observers first fire, because their handlers use batchSwitcher_.
 */
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/MaskYieldingControlsView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/CropsMatch.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoEditorControlsMath.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ViewAlpha.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ZoomingScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/StabilizationScanView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoEditorNotices.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetPromptViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetViewController.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchEditorSwitcher.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchReelView.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/LogConversionNotice.h"
#include "UI/AssetImages.h"
#include "UI/BitmapImageConversion.h"
#include "UI/Core/BitmapImage.h"
#include "UI/Core/ImageRedraw.h"
#include "UI/SheetFocus.h"
#include "UI/SystemSymbols.h"
#include "UI/Tween.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>

#include <cstdio>
#include <tuple>
#include <utility>

namespace tw {

namespace va = video_action;

namespace {

// Converts fractional seconds to the clock's own duration type, cutting off whatever is finer than
// one of its ticks.
constexpr auto seconds(double s) {
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(s));
}

} // namespace

// The subscriptions are stored in cancellables_. Their callbacks capture this without a guard, so
// they must not outlive the controller. Callbacks handed to prompts, tweens and timers use a
// QPointer instead, since those can finish late.
void VideoFilterViewController::bindStore() {
    using Observer = StoreFieldObserver;
    auto& subs = cancellables_;
    // Both conditions are needed: progress without running stabilization, or running stabilization
    // without progress yet, counts as no scan.
    subs.push_back(Observer::observe<bool>(
        this,
        [this] {
            const auto& p = panel();
            return p.stabilizationProgress().has_value() && p.isStabilizing();
        },
        [this](bool active) { stabilizationScanChanged(active); }));
    using Strip = std::tuple<bool, bool, bool, bool>;
    // The tools are watched separately but reach the handler as one flag. Going straight from
    // trimming to cropping therefore calls it again with the same arguments, which it must
    // tolerate.
    subs.push_back(Observer::observe<Strip>(
        this,
        [this] {
            const auto& p = panel();
            return Strip{state().batchStrip().has_value(), p.isTrimming(), p.isCropping(), p.hasActiveMask()};
        },
        [this](const Strip& strip) {
            const auto& [has, trimming, cropping, mask] = strip;
            batchStripChanged(has, trimming || cropping || mask);
        }));
    subs.push_back(Observer::observe<std::optional<BatchStripState>>(
        this, [this] { return state().batchStrip(); },
        [this](const std::optional<BatchStripState>& strip) { batchSwitcher_->reel()->update(strip, true); }));
    // Only later changes of these two are news; the values present at binding are not.
    subs.push_back(Observer::observe<int>(
        this, [this] { return state().batchSwitchFailures(); },
        [this, first = true](int) mutable {
            // exchange returns the old flag and clears it, so the first call does nothing and
            // later ones report a failure. The lambda is mutable because it carries this flag
            // itself.
            if (!std::exchange(first, false)) batchSwitcher_->switchDidFail();
        }));
    // A changed edit snapshot refreshes the live look in the strip, so the current clip's entry
    // follows the edits.
    subs.push_back(Observer::observe<EditSnapshot>(
        this, [this] { return panel().currentSnapshot(); },
        [this, first = true](const EditSnapshot&) mutable {
            if (!std::exchange(first, false)) batchSwitcher_->refreshLiveLook();
        }));
    // The same still object with the same loading flag is no change.
    using Still = std::pair<const PixelBuffer*, bool>;
    // The raw pointer serves only for the comparison; the handler is given the shared still, read
    // from the state again.
    subs.push_back(Observer::observe<Still>(
        this, [this] { return Still{state().batchExportStill().get(), state().isLoading()}; },
        [this](const Still&) { batchExportStillChanged(state().batchExportStill(), state().isLoading()); }));
    subs.push_back(Observer::observe<bool>(
        this, [this] { return panel().isTrimming(); }, [this](bool trimming) { trimModeChanged(trimming); }));
    subs.push_back(Observer::observe<bool>(
        this, [this] { return state().isLoading(); }, [this](bool loading) { loadingChanged(loading); }));
    subs.push_back(Observer::observe<bool>(
        this, [this] { return state().shouldPlay(); }, [this](bool) { updatePlayButtonImage(); }));
    using Time = std::tuple<double, double, std::optional<TrimRange>>;
    // A change of position, duration or trim range alone is enough to redo the time display,
    // because VideoTimeDisplay computes its text and slider values from the three together.
    subs.push_back(Observer::observe<Time>(
        this, [this] { return Time{state().videoPosition(), state().videoDuration(), panel().trim()}; },
        [this](const Time&) { timeChanged(); }));
    subs.push_back(Observer::observe<bool>(
        this, [this] { return state().isPlayerFullScreen(); }, [this](bool fs) { fullscreenChanged(fs); }));
    bindOverlayInputs();
    // Compared by item address, so a replaced player item gets a new video output even when it
    // plays the same clip.
    subs.push_back(Observer::observe<const PlayerItem*>(
        this, [this] { return state().item().get(); }, [this](const PlayerItem*) { followFrames(); }));

    // The transient things raised by flags: prompt, sheet, toast and notices.
    VideoEditorNotices::Screen screen;
    // The values are matched to the fields of Flags by position. They are nearly all plain
    // booleans, so a swapped pair would still compile and raise the wrong notice.
    screen.read = [this] {
        const auto& p = panel();
        return VideoEditorNotices::Flags{state().showsSavePresetPrompt(), p.showSavePresetSheet(),
                                         p.showPresetSavedToast(), p.showsLogConversionNotice(),
                                         p.showsStabilizationTrimNotice()};
    };
    // Reports back that a notice was handled, as a panel action, so that the panel's state can
    // change. The prompt and the sheet are absent here because they answer through their own
    // callbacks.
    screen.send = [this](VideoEditorNotices::Acknowledgement acknowledgement) {
        namespace pa = PanelActions;
        using A = VideoEditorNotices::Acknowledgement;
        switch (acknowledgement) {
        case A::presetSavedToast: sendPanel(pa::dismissPresetSavedToast{}); break;
        case A::logConversionNotice: sendPanel(pa::logConversionNoticeShown{}); break;
        case A::stabilizationTrimNotice: sendPanel(pa::stabilizationTrimNoticeShown{}); break;
        }
    };
    screen.updateSavePresetButtonState = [this] { updateSavePresetButtonState(); };
    screen.presentSavePresetPrompt = [this]() -> QWidget* {
        auto* prompt = new SavePresetPromptViewController(options_.scheduler);
        // The prompt's buttons may be pressed when this controller is already gone; the guard
        // turns such a press into nothing.
        QPointer self(this);
        prompt->onSave = [self] {
            if (self) self->store_.send(va::savePresetPromptAccepted{});
        };
        prompt->onSkip = [self] {
            if (self) self->store_.send(va::savePresetPromptDeclined{});
        };
        prompt->present(window());
        return prompt;
    };
    screen.presentSavePresetSheet = [this] {
        auto* sheet = new SavePresetViewController(panelStore_, window(), options_.scheduler);
        makePresetThumbnail(sheet);
        savePresetSheet_ = sheet;
        // In the side bar the sheet is presented as a card. Otherwise it takes the whole window
        // rectangle, and it is sized, shown and raised before setPresented is called on it.
        if (inSideBar()) {
            presentSavePresetCard(sheet);
        } else {
            sheet->setGeometry(window()->rect());
            SheetFocus::hold(sheet, sheet->nameTextField());
            sheet->show();
            sheet->raise();
            sheet->setPresented(true);
        }
        sheet->nameTextField()->setFocus(Qt::PopupFocusReason);
    };
    screen.toastHost = [this] { return static_cast<QWidget*>(this); };
    screen.noticeHost = [this] { return window(); };
    screen.navigationBar = [] { return static_cast<QWidget*>(nullptr); };
    screen.backButton = [this] { return static_cast<QWidget*>(backButton_); };
    // Built last, because the filled-in callbacks are moved into it and screen must not be used
    // afterwards.
    notices_ = new VideoEditorNotices(this, std::move(screen), options_.scheduler);
}

// The preset's thumbnail is the frame at the playhead as the player shows it,
// made off the GUI thread; the sheet is up already and takes it when it comes.
// The sheet may be closed and deleted meanwhile, so the pool thread never
// touches it: it carries the guard along unread, and the frame goes back to
// the GUI thread, where the guard is checked.
void VideoFilterViewController::makePresetThumbnail(SavePresetViewController* sheet) {
    const auto& player = state().filteredPlayer();
    const auto item = player ? player->currentItem() : nullptr;
    // Without a player or a current item there is no frame to take, and the sheet simply stays
    // without this thumbnail.
    if (!item) return;
    const auto frames = options_.filmstripSource(std::make_shared<const Asset>(item->asset()));
    // Time and composition are read here, on the GUI thread, so the picture belongs to the moment
    // the sheet opened even if playback moves on while the pool thread works.
    const MediaTime time = player->currentTime();
    const auto composition = item->videoComposition();
    auto deliver = [guarded = QPointer<SavePresetViewController>(sheet)](SharedImage thumbnail) {
        if (guarded) guarded->thumbnailImage = std::move(thumbnail);
    };
    options_.background([frames, time, composition, deliver = std::move(deliver)]() mutable {
        constexpr double kSide = 200;
        auto frame = frames->frame(time, MediaTime::zero, {kSide, kSide}, composition ? &*composition : nullptr);
        // Two outcomes count as failure: an error, and a success that carries no picture. Only the
        // first has a description to print, hence the choice in the message.
        if (!frame || !*frame) {
            std::printf("Failed to generate thumbnail: %s\n",
                        frame ? "no picture" : frame.error().description().c_str());
            return;
        }
        SharedImage thumbnail = downscaled(BitmapImage{*frame}, kSide).pixels;
        // The application object lives on the GUI thread for as long as the program runs.
        QCoreApplication* gui = QCoreApplication::instance();
        if (!gui) return;
        // A queued call with the application object as its context runs in the GUI thread's event
        // loop. The guard check and the assignment thus happen on the thread that deletes widgets,
        // so the sheet cannot vanish between them.
        QMetaObject::invokeMethod(
            gui, [deliver = std::move(deliver), thumbnail = std::move(thumbnail)]() mutable { deliver(thumbnail); },
            Qt::QueuedConnection);
    });
}

// Gathers what the overlays drawn over the picture depend on into three groups: motion, masks and
// crop. Whichever group changes, syncOverlays is called with the current trackingLink_, so a value
// that affects an overlay has to be part of one of these tuples to cause a redraw.
void VideoFilterViewController::bindOverlayInputs() {
    using Motion = std::tuple<bool, std::optional<EditCollection>, bool>;
    cancellables_.push_back(StoreFieldObserver::observe<Motion>(
        this,
        [this] {
            const auto& p = panel();
            return Motion{p.isMotionEffectActive(), p.motionEditEntry(), p.isSliderEditing()};
        },
        [this](const Motion&) { syncOverlays(trackingLink_); }));
    using Masks = std::tuple<std::optional<UUID>, std::vector<Mask>, bool, double, bool, bool, bool>;
    cancellables_.push_back(StoreFieldObserver::observe<Masks>(
        this,
        [this] {
            const auto& p = panel();
            return Masks{p.activeMaskID(),         p.masks(),           p.isMaskShapingSelected(), p.brushSize(),
                         p.isMaskOverlayVisible(), p.isBrushSubtracting(), p.isMaskRegionVisible()};
        },
        [this](const Masks&) { syncOverlays(trackingLink_); }));
    using Crop = std::tuple<bool, CropState, std::optional<Rect2D>, Size2D>;
    cancellables_.push_back(StoreFieldObserver::observe<Crop>(
        this,
        [this] {
            const auto& p = panel();
            return Crop{p.isCropping(), p.crop(), p.cropDialBaseRect(), p.mediaSize()};
        },
        [this](const Crop&) {
            // The order matters. When the rendered crop lags behind the wanted one, the freeze is
            // started first, and the zoom is then updated only if no freeze view is up. Asking
            // about the view before starting the freeze would move the zoom under the frozen
            // picture.
            if (!cropsMatch(panel().renderedCrop(), panel().effectiveCrop())) beginCropFreeze();
            if (!cropFreezeView_) updateCropZoom(true);
            syncOverlays(trackingLink_);
        }));
    // The crop frame shows again once the render has caught up with the edit.
    cancellables_.push_back(StoreFieldObserver::observe<CropState>(
        this, [this] { return panel().renderedCrop(); },
        [this](const CropState&) {
            // The crop's own bookkeeping goes first, so that the overlays are synced against its
            // result.
            renderedCropChanged();
            syncOverlays(trackingLink_);
        }));
}

// The player view follows an output of its own on the current item, as a
// player layer follows its player: the frames it shows are the item's,
// playing or paused; the first frame of a size is the item's presentation size.
void VideoFilterViewController::followFrames() {
    // Called again for the item already followed, this does nothing; otherwise the same item would
    // collect a second output. The item is remembered through a weak reference, which does not
    // keep an old clip alive.
    const auto& item = state().item();
    if (item == followedItem_.lock()) return;
    followedItem_ = item;
    if (!item) return playerView_->follow(nullptr);
    auto output = std::make_shared<PlayerItemVideoOutput>(VideoOutputSettings{.pixelFormat = MediaPixelFormat::bgra8});
    // The output is attached to the item before the view starts to follow it, so the view begins
    // with an output that has a source.
    item->add(output);
    playerView_->follow(std::move(output));
}

// Fades the scan overlay in over 0.35 s, or out over 0.45 s. Both directions start from the
// present opacity: a scan that returns when the overlay has faded to 0.6 climbs from 0.6 to 1.
void VideoFilterViewController::stabilizationScanChanged(bool active) {
    auto* scan = stabilizationScanView_;
    if (active) {
        scan->show();
        scan->setScanning(true);
        scanFade_->start(scan->opacity(), 1, seconds(0.35), AnimationCurve::easeInOut,
                         [scan](double v) { scan->setOpacity(v); });
        return;
    }
    // beginFinish lets the view round off its scan and returns how many seconds the fade-out has
    // to wait. The view stays visible and scanning until that fade has ended.
    const double delay = scan->beginFinish();
    QPointer self(this);
    scanFade_->start(
        scan->opacity(), 0, seconds(0.45), AnimationCurve::easeInOut, [scan](double v) { scan->setOpacity(v); },
        [self] {
            // A scan that started again meanwhile keeps the overlay.
            if (!self || self->stabilizationScanView_->opacity() != 0) return;
            self->stabilizationScanView_->setScanning(false);
            self->stabilizationScanView_->hide();
        },
        seconds(delay));
}

void VideoFilterViewController::trimModeChanged(bool trimming) {
    // A hidden widget cannot fade in, so the band is shown before the tween starts. It is hidden
    // again only when the fade out is over.
    if (trimming) trimBand_->show();
    const double from = viewAlpha(trimBand_);
    QPointer self(this);
    trimFade_->start(
        from, trimming ? 1 : 0, seconds(0.25), AnimationCurve::easeInOut,
        [self](double v) {
            if (!self) return;
            // Band and slider cross-fade in the same place: with the band at 0.25 the slider is at
            // 0.75.
            setViewAlpha(self->trimBand_, v);
            setViewAlpha(self->playerSlider_, 1 - v);
        },
        [self] {
            // The state at the end decides, not the value that started the fade.
            if (self && !self->panel().isTrimming()) self->trimBand_->hide();
        });
    // The slider stops or resumes taking the mouse at once, without waiting for the fade, so a
    // half-faded slider cannot catch a drag meant for the band.
    playerSlider_->setAttribute(Qt::WA_TransparentForMouseEvents, trimming);
    // Trimming changes the controls row from 100 to 126 high, so the layout is redone at the
    // progress it already has.
    applyLayout(appliedProgress_);
    updateFullscreenButton();
}

// Loading blocks input to the controls whether or not the cover is shown; the cover itself appears
// only for a clip that autoplays. When loading ends, the reveal of a switched clip is started
// first.
void VideoFilterViewController::loadingChanged(bool loading) {
    if (!loading) revealAfterSwitch();
    const bool showCover = state().autoplays() && loading;
    loadingCoverShown_ = showCover;
    loadingContainerView_->setVisible(showCover);
    if (showCover) loadingContainerView_->raise();
    // After the cover goes, the controls return to the alpha the layout gave them, not to 1,
    // because fullscreen may have set a lower one.
    setViewAlpha(controlsContainerView_, showCover ? 0 : frames_.controlsAlpha);
    controlsContainerView_->setAttribute(Qt::WA_TransparentForMouseEvents, loading);
}

void VideoFilterViewController::timeChanged() {
    const auto display = VideoTimeDisplay::make(state().videoPosition(), state().videoDuration(), panel().trim());
    timeLabel_->setText(QString::fromStdString(display.text));
    playerSlider_->setValue(display.shown);
    playerSlider_->maxValue = display.total;
    // The row is placed from the natural size of the label, which can change with its text, for
    // example when the minutes gain a digit.
    placeControlsRow();
}

// Follows what the state asks for, not what the player is doing at the moment: with shouldPlay
// true the button already offers Pause.
void VideoFilterViewController::updatePlayButtonImage() { showPlayButtonImage(state().shouldPlay() ? "Pause" : "Play"); }

// The image's name says what a click does, so it is the button's name too.
void VideoFilterViewController::showPlayButtonImage(const QString& image) {
    playImage_ = image;
    playPauseButton_->setIcon(QIcon(assetPixmap(playImage_.toStdString(), QSize(32, 32), QColor(Qt::white))));
    playPauseButton_->setAccessibleName(playImage_);
}

// One button has three faces, and trimming wins over fullscreen. fullscreenButtonTapped checks in
// the same order; the two must agree, or the icon would promise something other than what a click
// does.
void VideoFilterViewController::updateFullscreenButton() {
    if (panel().isTrimming()) {
        fullscreenImage_ = "checkmark";
        fullscreenButton_->setIcon(QIcon(systemSymbolPixmap("checkmark", QSize(17, 17), Qt::white)));
        fullscreenButton_->setAccessibleName(QString::fromStdString(localized("edit.trim.done")));
        return;
    }
    const bool fullscreen = state().isPlayerFullScreen();
    fullscreenImage_ = fullscreen ? "Minimize" : "Face Scan Square";
    fullscreenButton_->setIcon(QIcon(assetPixmap(fullscreenImage_.toStdString(), QSize(32, 32), QColor(Qt::white))));
    fullscreenButton_->setAccessibleName(
        QString::fromStdString(localized(fullscreen ? "edit.player.exit_full_screen" : "edit.player.full_screen")));
}

void VideoFilterViewController::fullscreenChanged(bool fullscreen) {
    updateFullscreenButton();
    applyFullscreenChrome();
    const double target = fullscreen ? 1 : 0;
    // A drag may have brought the layout all the way to the target before the state changed; then
    // nothing is left to animate.
    if (target == appliedProgress_) return;
    settleLayout(target, 0.3);
    // Leaving or entering fullscreen drops the user's zoom, but a crop in progress keeps the zoom
    // it has.
    if (!panel().isCropping()) scrollView_->setZoomScale(1);
}

void VideoFilterViewController::settleLayout(double target, double duration) {
    // The flag pairs the begin and end of the overlay tracking. A second call while the first
    // animation still runs restarts the tween but does not begin tracking twice.
    if (!layoutTracked_) {
        layoutTracked_ = true;
        beginMaskOverlayTracking();
    }
    QPointer self(this);
    layoutTween_->start(
        appliedProgress_, target, seconds(duration), AnimationCurve::easeInOut,
        [self](double p) {
            if (self) self->applyLayout(p);
        },
        [self] {
            if (!self) return;
            // At the end the content is centred at its final size while tracking is still on, then
            // tracking is closed, and the crop zoom is computed last, from the settled layout.
            self->centerScrollContent();
            self->stopLayoutAnimation();
            self->updateCropZoom();
        });
}

// Ends a running layout animation where it is, closing its overlay tracking.
void VideoFilterViewController::stopLayoutAnimation() {
    layoutTween_->stop();
    // Without an open tracking there is nothing to close. This makes the method harmless to call
    // at any time, as the start of a controls drag does.
    if (!layoutTracked_) return;
    layoutTracked_ = false;
    endMaskOverlayTracking();
}

// The desktop window has no navigation bar of the screen's own: in the older
// look the back and save buttons stand in for it.
void VideoFilterViewController::applyFullscreenChrome() {
    const bool fullscreen = state().isPlayerFullScreen();
    const bool landscape = width() > height();
    // Back and save leave the screen only in a landscape or side bar fullscreen. A window of 1280
    // by 800 hides them, while one of 800 by 1280 outside the side bar keeps them; the save preset
    // button goes in either case.
    const bool chromeHidden = fullscreen && (landscape || inSideBar());
    for (QToolButton* button : {backButton_, saveButton_}) {
        if (!button) continue;
        setViewAlpha(button, chromeHidden ? 0 : 1);
        button->setAttribute(Qt::WA_TransparentForMouseEvents, chromeHidden);
    }
    setViewAlpha(savePresetButtonBackground_, fullscreen ? 0 : 1);
    setViewAlpha(savePresetButton_, fullscreen ? 0 : 1);
    savePresetButton_->setAttribute(Qt::WA_TransparentForMouseEvents, fullscreen);
}

// The strip keeps its height while a panel tool is in use, except on a
// short window, where it gives the room to the tool.
void VideoFilterViewController::batchStripChanged(bool hasStrip, bool toolsActive) {
    batchStripView_->setVisible(hasStrip);
    batchStripView_->setAttribute(Qt::WA_TransparentForMouseEvents, toolsActive);
    BatchReelView* reel = batchSwitcher_->reel();
    reel->contentAlphaForTools = toolsActive ? 0 : 1;
    for (QWidget* part : {static_cast<QWidget*>(reel->gridButton()), static_cast<QWidget*>(reel->addButton()),
                          static_cast<QWidget*>(reel->scrollView())})
        setViewAlpha(part, reel->contentAlphaForTools);
    // With a tool in use, a window 680 high gives a strip height of 0, while one 700 high keeps
    // 56. Without a strip the height is 0 at any size.
    const double h = !hasStrip || (toolsActive && height() < 700) ? 0 : VideoEditorGeometry::batchStripHeight;
    // The layout depends on the height alone, so a change that only fades the strip's parts skips
    // the layout pass.
    if (h == stripHeight_) return;
    stripHeight_ = h;
    applyLayout(appliedProgress_);
}

namespace {

// Translates a request of the switcher into the store's action. The branches are tested by type
// and the last one takes whatever is left, so a new kind of request needs its own branch or it
// would ask to add clips.
VideoReducerAction batchAction(BatchEditorSwitcher::Request request) {
    namespace rq = batch_switcher_request;
    return std::visit(
        [](auto&& r) -> VideoReducerAction {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, rq::switchClip>) return va::batchClipTapped{r.value};
            else if constexpr (std::is_same_v<R, rq::exportSelected>) return va::batchExportSelectedTapped{r.value};
            else if constexpr (std::is_same_v<R, rq::clipAction>) return va::batchClipMenu{r.action, r.clipIDs};
            else if constexpr (std::is_same_v<R, rq::sync>) return va::batchSyncTapped{};
            else return va::batchAddClipsTapped{};
        },
        std::move(request));
}

} // namespace

// Creates the switcher and wires its callbacks. They hold a guarded pointer and answer with
// nothing once the controller is gone, so the switcher needs no knowledge of the controller's
// lifetime.
void VideoFilterViewController::setupBatchSwitcher() {
    const QPointer<VideoFilterViewController> self(this);
    BatchEditorSwitcher::Options options;
    options.scheduler = options_.scheduler;
    batchSwitcher_ = std::make_unique<BatchEditorSwitcher>(
        this, [self]() -> std::optional<BatchStripState> { return self ? self->state().batchStrip() : std::nullopt; },
        [self](BatchEditorSwitcher::Request request) {
            if (self) self->store_.send(batchAction(std::move(request)));
        },
        std::move(options));
    batchSwitcher_->currentProject = [self]() -> std::optional<ProjectData> {
        if (!self) return std::nullopt;
        return self->panel().makeUpdatedProject(false);
    };
    batchSwitcher_->willSwitch = [self](const std::optional<BatchStripClip>& clip) {
        if (self) self->prepareSwitch(clip);
    };
    batchSwitcher_->didFailSwitch = [self] {
        if (!self) return;
        // Raising the generation ends a reveal check still waiting for the abandoned clip. The
        // rest undoes prepareSwitch by reading button, time and input lock back from the state,
        // which still describes the old clip.
        ++self->switchCoverGeneration_;
        self->removeSwitchCover();
        self->controlsContainerView_->setAttribute(Qt::WA_TransparentForMouseEvents, self->state().isLoading());
        self->updatePlayButtonImage();
        self->timeChanged();
    };
    batchStripView_ = batchSwitcher_->reel();
}

// The controls show the coming clip from its start, paused, and take no
// input until it has loaded: a press meanwhile would act on the old player.
void VideoFilterViewController::prepareSwitch(const std::optional<BatchStripClip>& clip) {
    // The image is set directly because the state may still say that the old clip should play. A
    // clip without a known length counts as 0 long, and the old clip's trim range is left out.
    showPlayButtonImage("Play");
    const auto display = VideoTimeDisplay::make(0, clip ? clip->length.value_or(0) : 0, std::nullopt);
    timeLabel_->setText(QString::fromStdString(display.text));
    playerSlider_->setValue(0);
    playerSlider_->maxValue = display.total;
    placeControlsRow();
    controlsContainerView_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    showSwitchCover(clip);
}

// The coming clip's thumbnail hides the old clip's last frame until the new
// one shows its first.
void VideoFilterViewController::showSwitchCover(const std::optional<BatchStripClip>& clip) {
    // Counted up before the early return, so that a clip without a thumbnail also cancels the
    // checks of the switch before it.
    ++switchCoverGeneration_;
    if (!clip || !clip->thumbnail) return;
    if (!switchCoverView_) {
        auto* cover = new VideoPlayerView(scrollView_);
        cover->setAttribute(Qt::WA_TransparentForMouseEvents);
        switchCoverView_ = cover;
    }
    // The cast is unchecked: whatever is stored in switchCoverView_ has to be a VideoPlayerView.
    auto* cover = static_cast<VideoPlayerView*>(switchCoverView_.data());
    cover->setFrame(qImage(BitmapImage{clip->thumbnail}));
    cover->setGeometry(scrollView_->rect());
    setViewAlpha(cover, 1);
    cover->show();
    cover->raise();
}

// Loading has ended, but the player's picture may still be the old clip's
// until the new clip's first frame is drawn: the cover waits for it, at most
// 4 s, then fades.
void VideoFilterViewController::revealAfterSwitch() {
    if (!switchCoverView_ || viewAlpha(switchCoverView_) <= 0) return;
    // The deadline is fixed once here and passed on unchanged, so repeated checks cannot push it
    // back.
    checkSwitchReveal(switchCoverGeneration_, options_.scheduler->now() + seconds(4));
}

// Polls about 60 times a second, so at most some 240 checks fit into the 4 s. A check whose
// generation is out of date stops without scheduling another, which leaves one live chain per
// switch.
void VideoFilterViewController::checkSwitchReveal(unsigned generation, Clock::Instant deadline) {
    if (generation != switchCoverGeneration_) return;
    const auto& item = state().item();
    // The item comparison matters because the view may still be following the old item, whose
    // frame is on screen and would count as shown.
    const bool firstFrameShown = item && item == followedItem_.lock() && playerView_->showsFollowedFrame();
    if (firstFrameShown || options_.scheduler->now() >= deadline) return fadeOutSwitchCover(generation);
    QPointer self(this);
    options_.scheduler->schedule(seconds(1.0 / 60), this, [self, generation, deadline] {
        if (self) self->checkSwitchReveal(generation, deadline);
    });
}

void VideoFilterViewController::fadeOutSwitchCover(unsigned generation) {
    QPointer<QWidget> cover = switchCoverView_.data();
    if (!cover) return;
    auto* fade = new Tween(cover, options_.scheduler);
    QPointer self(this);
    fade->start(
        viewAlpha(cover), 0, seconds(0.15), AnimationCurve::easeInOut, [cover](double v) { setViewAlpha(cover, v); },
        [self, generation] {
            // A switch that started meanwhile keeps the cover for its own clip.
            if (self && self->switchCoverGeneration_ == generation) self->removeSwitchCover();
        },
        seconds(0.05));
}

void VideoFilterViewController::removeSwitchCover() {
    // This can run from the cover's own fade, so the widget is deleted later, from the event loop.
    // The pointer is cleared at once, and the next switch then builds a new cover instead of
    // reusing the dying one.
    if (switchCoverView_) switchCoverView_->deleteLater();
    switchCoverView_.clear();
}

// A still of the current frame covers the player while the clip is lent to a
// batch export, until the player has reloaded, and at most 3 s after the
// still is withdrawn while loading goes on.
void VideoFilterViewController::batchExportStillChanged(const SharedImage& still, bool loading) {
    if (still) {
        // The cover already up stays; a further still does not replace its picture.
        if (batchExportStillView_) return;
        auto* cover = new VideoPlayerView(scrollView_);
        cover->setFrame(qImage(BitmapImage{still}));
        cover->setGeometry(scrollView_->rect());
        cover->show();
        cover->raise();
        batchExportStillView_ = cover;
        return;
    }
    if (!batchExportStillView_) return;
    if (!loading) {
        fadeOutBatchExportStill();
        return;
    }
    QPointer self(this);
    QPointer<QWidget> view = batchExportStillView_.data();
    // If loading ends first, the cover is faded by that call and the member is empty when this
    // timer fires. The comparison also stops an old timer from fading a newer cover.
    options_.scheduler->schedule(seconds(3.0), this, [self, view] {
        if (self && view && self->batchExportStillView_ == view) self->fadeOutBatchExportStill();
    });
}

void VideoFilterViewController::fadeOutBatchExportStill() {
    QPointer<QWidget> view = batchExportStillView_.data();
    // Cleared before the fade, so a new still can raise its own cover while this one is still
    // disappearing. From here on the fade's callbacks own the view and delete it at the end.
    batchExportStillView_.clear();
    if (!view) return;
    auto* fade = new Tween(view, options_.scheduler);
    fade->start(
        1, 0, seconds(0.25), AnimationCurve::easeOut, [view](double v) { setViewAlpha(view, v); },
        [view] {
            if (view) view->deleteLater();
        },
        seconds(0.1));
}

} // namespace tw
