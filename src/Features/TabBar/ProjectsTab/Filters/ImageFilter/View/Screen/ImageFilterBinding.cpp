/*
 * Ties the photo editor screen to its store and to the user's input. Showing the screen subscribes
 * to the store fields that drive the picture, overlays, crop display and batch strip; hiding it
 * drops those subscriptions and empties the image views. The toolbar and the save-preset screens
 * follow a separate observation that is started once and renews itself. Taps and holds go the
 * other way: they are sent as actions, and the visible change comes back through the observers.
 */
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/ImageFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoDetail.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/OriginalImageView.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetPromptViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/View/Host/SavePresetViewController.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/BatchEditorSwitcher.h"
#include "Rendering/LutLoader.h"
#include "UI/BitmapImageConversion.h"
#include "UI/Core/RenderedImage.h"
#include "UI/SheetFocus.h"
#include "UI/SizeGuardedImageView.h"
#include "UI/ToastView.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QShowEvent>
#include <QToolButton>

#include <algorithm>
#include <tuple>
#include <utility>

namespace tw {

namespace ia = image_action;

namespace {

constexpr int kLongPressMilliseconds = 100;
constexpr int kThumbnailSide = 200;
constexpr double kToastSeconds = 2.5;
// Delay before the store's toast flag is cleared; it is separate from the 2.5 seconds passed to
// the toast itself.
constexpr int kToastDismissMilliseconds = 500;

struct SameBitmap {
    bool operator()(const BitmapImage& a, const BitmapImage& b) const { return a.isSameImage(b); }
};
struct SamePreview {
    bool operator()(const std::optional<Image>& a, const std::optional<Image>& b) const {
        // Two empty previews count as the same. The dereference is reached only when both hold an
        // image, because the first test has already ruled out a mixed pair.
        return a.has_value() == b.has_value() && (!a || a->isSameImage(*b));
    }
};

// A handler that skips the value delivered when the subscription starts.
template <class Value, class Handler>
auto droppingFirst(Handler handler) {
    // The flag lives in the closure, so a handler built anew by the next bindStore skips its first
    // value again.
    return [handler = std::move(handler), first = true](const Value& value) mutable {
        if (std::exchange(first, false)) return;
        handler(value);
    };
}

// Gives null when there is no preview or it cannot be turned into a bitmap, so callers must accept
// a missing thumbnail. Only larger pictures are scaled: 4000 x 3000 becomes 200 x 150, while 150 x
// 100 stays as it is.
SharedImage thumbnail(const std::optional<Image>& preview) {
    if (!preview) return nullptr;
    const auto bitmap = makeBitmapImage(*preview, LutLoader::shared().sharedContext());
    if (!bitmap) return nullptr;
    QImage image = qImage(*bitmap);
    if (std::max(image.width(), image.height()) > kThumbnailSide)
        image = image.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return bitmapImage(image).pixels;
}

} // namespace

// --- Appearing and disappearing ----------------------------------------------

void ImageFilterViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return; // the window came back; the screen never left
    bindStore();
    // observeToolbar re-arms itself after a change, so starting it again on a later show would
    // leave two chains running side by side.
    if (!toolbarObserved_) {
        toolbarObserved_ = true;
        observeToolbar();
    }
}

void ImageFilterViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for example when the window is minimised.
    // The bindings stay, which matches showEvent skipping the spontaneous show that follows.
    if (event->spontaneous()) return;
    // The subscriptions go first, so that neither emptying the views nor the state changes caused
    // by onDisappear come back through these handlers.
    cancellables_.clear();
    filteredImageView_->applyImage(std::nullopt);
    originalImageView_->setImage(std::nullopt);
    originalImageCrop_.reset();
    send(ia::onDisappear{});
}

// Starts from an empty list, so binding again replaces the old subscriptions instead of doubling
// them. Observers without droppingFirst also use their first value to bring the screen up to date;
// the others react to later changes only. The handlers hold the screen through a QPointer, which
// turns null once the screen is destroyed.
void ImageFilterViewController::bindStore() {
    cancellables_.clear();
    const QPointer<ImageFilterViewController> self(this);
    using Strip = std::tuple<std::optional<BatchStripState>, bool, bool>;
    cancellables_.push_back(StoreFieldObserver::observe<Strip>(
        this, [this] { return Strip{state().batchStrip(), panel().isCropping(), panel().hasActiveMask()}; },
        [self](const Strip& v) {
            if (self) self->refreshBatchStrip(std::get<0>(v), std::get<1>(v), std::get<2>(v));
        }));
    // A count is watched rather than a flag, so two failures in a row are two changes. Dropping
    // the first value keeps failures from before this binding from raising the alert again.
    cancellables_.push_back(StoreFieldObserver::observe<int>(
        this, [this] { return state().batchSwitchFailures(); }, droppingFirst<int>([self](int) {
            if (self) self->batchSwitchFailed();
        })));
    cancellables_.push_back(StoreFieldObserver::observe<EditSnapshot>(
        this, [this] { return panel().currentSnapshot(); }, droppingFirst<EditSnapshot>([self](const EditSnapshot&) {
            if (self) self->batchSwitcher_->refreshLiveLook();
        })));
    cancellables_.push_back(StoreFieldObserver::observe<BitmapImage>(
        this, [this] { return state().image(); }, droppingFirst<BitmapImage>([self](const BitmapImage&) {
            if (self) self->newSourceImage();
        }),
        SameBitmap{}));
    cancellables_.push_back(StoreFieldObserver::observe<std::optional<Image>>(
        this, [this] { return state().previewImage(); },
        [self](const std::optional<Image>& preview) {
            if (self) self->applyPreview(preview);
        },
        SamePreview{}));
    // The two views are switched together, so one of them is shown and the other hidden after each
    // delivery.
    cancellables_.push_back(StoreFieldObserver::observe<bool>(
        this, [this] { return state().showOriginalImage(); },
        [self](bool original) {
            if (!self) return;
            self->originalImageView_->setVisible(original);
            self->filteredImageView_->setVisible(!original);
        }));
    using Motion = std::tuple<bool, std::optional<EditCollection>, bool>;
    // The tuple serves only to detect a change; updateOverlays takes no values from it. A new
    // input to the overlays has to be added to a tuple like this one, or the overlays will not
    // follow it.
    cancellables_.push_back(StoreFieldObserver::observe<Motion>(
        this,
        [this] { return Motion{panel().isMotionEffectActive(), panel().motionEditEntry(), panel().isSliderEditing()}; },
        [self](const Motion&) {
            if (self) self->updateOverlays();
        }));
    using Masks = std::tuple<std::optional<UUID>, std::vector<Mask>, bool, double, bool, bool, bool>;
    cancellables_.push_back(StoreFieldObserver::observe<Masks>(
        this,
        [this] {
            const PanelReducerState& p = panel();
            return Masks{p.activeMaskID(),         p.masks(),           p.isMaskShapingSelected(), p.brushSize(),
                         p.isMaskOverlayVisible(), p.isBrushSubtracting(), p.isMaskRegionVisible()};
        },
        [self](const Masks&) {
            if (self) self->updateOverlays();
        }));
    using Crop = std::tuple<bool, CropState, std::optional<Rect2D>, Size2D>;
    cancellables_.push_back(StoreFieldObserver::observe<Crop>(
        this,
        [this] {
            const PanelReducerState& p = panel();
            return Crop{p.isCropping(), p.crop(), p.cropDialBaseRect(), p.mediaSize()};
        },
        [self](const Crop&) {
            if (self) self->cropChanged();
        }));
    // The crop the picture was last rendered with is watched apart from the crop being edited,
    // since its arrival is what lets a freeze end.
    cancellables_.push_back(StoreFieldObserver::observe<CropState>(
        this, [this] { return panel().renderedCrop(); },
        [self](const CropState&) {
            if (self) self->cropRendered();
        }));
}

void ImageFilterViewController::cropRendered() {
    if (!cropFreezeView_) return;
    // A render for an older crop must not uncover the picture, so the freeze stays until the
    // rendered crop equals the effective one. The end then follows 50 ms later; if the timeout has
    // removed the freeze by that time, endCropFreeze finds no view and returns.
    if (!(panel().renderedCrop() == panel().effectiveCrop())) return;
    options_.scheduler->schedule(std::chrono::milliseconds(50), this, [this] { endCropFreeze(); });
}

// The photo the user asked for could not be opened: the switcher puts the
// strip back as the session stands and says why nothing changed.
void ImageFilterViewController::batchSwitchFailed() {
    batchSwitcher_->switchDidFail();
    switchFailureAlert_ = batchSwitcher_->presentedAlert();
}

void ImageFilterViewController::showOriginalPhoto() {
    const BitmapImage& photo = state().image();
    const ProjectType& type = panel().project().type;
    OriginalImageView::DetailReader detail;
    if (!type.isVideo())
        detail = [file = type.url(), held = std::max(photo.pixelWidth(), photo.pixelHeight())](int side) {
            return readPhotoDetail(file, side, held);
        };
    originalImageView_->setImage(photo, std::move(detail));
}

void ImageFilterViewController::newSourceImage() {
    showOriginalPhoto();
    // The remembered crop belongs to the previous photo, so it is forgotten before the crop is
    // worked out for the new one. Layout follows because the new photo may have another shape.
    originalImageCrop_.reset();
    updateOriginalImageForCrop();
    setNeedsLayout();
}

void ImageFilterViewController::applyPreview(const std::optional<Image>& preview) {
    // The peeked mask is noted when the preview is handed over, not when drawing completes, so the
    // report names the mask that was current for this picture even if the user has moved on.
    const std::optional<UUID> peek = panel().peekedMaskID();
    const QPointer<ImageFilterViewController> self(this);
    filteredImageView_->applyImage(preview, [self, peek](std::optional<ImageDrawError>) {
        if (!self) return;
        // The report is queued so that the action is sent from the event loop and not from inside
        // the draw callback. The screen can disappear in between, hence the second check of self.
        QMetaObject::invokeMethod(
            self.data(),
            [self, peek] {
                // Sends only when the store holds a different value, which spares an action for
                // previews that leave the peek unchanged.
                if (self && self->panel().renderedPeekMaskID() != peek)
                    self->sendPanel(PanelActions::maskPeekRendered{peek});
            },
            Qt::QueuedConnection);
    });
}

void ImageFilterViewController::cropChanged() {
    // A crop that has not been rendered yet is covered first. While a cover is up the zoom is left
    // alone, because ending the freeze applies it. The original picture is re-cropped only outside
    // the crop tool, not on each step of a crop drag.
    if (!(panel().renderedCrop() == panel().effectiveCrop())) freezeCropDisplay();
    if (!cropFreezeView_) applyCropZoom(true);
    updateOverlays();
    if (!panel().isCropping()) updateOriginalImageForCrop();
}

// --- Toolbar and presentations -----------------------------------------------

void ImageFilterViewController::observeToolbar() {
    // Tracking only reads; acting afterwards keeps what the presented screens
    // read out of this subscription.
    toolbarObservation_ = observeOnEventLoop(
        this,
        [this] {
            (void)panel().hasEdits();
            (void)panel().showSavePresetSheet();
            (void)panel().showPresetSavedToast();
            (void)state().showsSavePresetPrompt();
        },
        [this] { observeToolbar(); });
    // Runs on the first call and after each observed change, since the change callback calls this
    // method again and thereby also registers the next observation.
    syncToolbarAndPresentations();
}

void ImageFilterViewController::syncToolbarAndPresentations() {
    const bool shows = showsSavePreset();
    savePresetButtonBackground_->setVisible(shows);
    savePresetButton_->setVisible(shows);
    updateHistoryControlsPlacement(shows);
    // The local flag makes the sheet open once per rise of the store's flag, although this method
    // runs for unrelated toolbar changes too. It is reset when the store's flag falls, so the next
    // request opens a new sheet.
    if (panel().showSavePresetSheet()) {
        if (!isPresetSheetPresented_) {
            isPresetSheetPresented_ = true;
            presentSavePresetSheet();
        }
    } else {
        isPresetSheetPresented_ = false;
    }
    if (state().showsSavePresetPrompt() && !savePresetPrompt_) presentSavePresetPrompt();
    if (panel().showPresetSavedToast()) showPresetSavedToast();
}

void ImageFilterViewController::presentSavePresetSheet() {
    auto* sheet = new SavePresetViewController(panelStore_, this, options_.scheduler);
    sheet->thumbnailImage = thumbnail(panel().currentFilteredPreview);
    savePresetSheet_ = sheet;
    if (options_.verticalBarEdge) {
        presentSavePresetCard(sheet);
        return;
    }
    const QPointer<SavePresetViewController> guarded(sheet);
    // Hiding takes the sheet off the screen at once, while deleteLater lets the call that led here
    // return before the sheet is destroyed. The guard covers a sheet that has already gone.
    sheet->dismiss = [guarded](bool) {
        if (!guarded) return;
        guarded->hide();
        guarded->deleteLater();
    };
    // The medium detent: a sheet over the lower half of the screen.
    sheet->setGeometry(0, height() / 2, width(), height() - height() / 2);
    SheetFocus::hold(sheet, sheet->nameTextField());
    sheet->show();
    sheet->raise();
    sheet->setPresented(true);
    sheet->nameTextField()->setFocus(Qt::PopupFocusReason);
}

// In the side-bar layout the screen takes the panel column's place while the
// editor is side by side.
void ImageFilterViewController::presentSavePresetCard(SavePresetViewController* sheet) {
    // The card is made once and reused. Its callback works out the panel's rectangle when asked,
    // in window coordinates, so it follows a panel that has moved or been resized; without a
    // side-by-side layout or a panel it gives no rectangle.
    if (!savePresetCard_) {
        const QPointer<ImageFilterViewController> self(this);
        savePresetCard_ = std::make_unique<SavePresetCard>(
            [self]() -> std::optional<QRect> {
                if (!self || !self->isRegularLayout() || !self->panelViewController_) return std::nullopt;
                QWidget* panel = self->panelViewController_;
                return QRect(panel->mapTo(panel->window(), QPoint(0, 0)), panel->size());
            },
            options_.scheduler);
    }
    const QPointer<ImageFilterViewController> self(this);
    savePresetCard_->present(this, sheet, [self] {
        if (self) self->presentationControllerDidDismiss();
    });
    sheet->nameTextField()->setFocus(Qt::PopupFocusReason);
}

void ImageFilterViewController::presentSavePresetPrompt() {
    auto* prompt = new SavePresetPromptViewController(options_.scheduler);
    const QPointer<ImageFilterViewController> self(this);
    // Both answers only send an action; what follows from them is decided by the store.
    prompt->onSave = [self] {
        if (self) self->send(ia::savePresetPromptAccepted{});
    };
    prompt->onSkip = [self] {
        if (self) self->send(ia::savePresetPromptDeclined{});
    };
    savePresetPrompt_ = prompt;
    prompt->present(this);
}

void ImageFilterViewController::showPresetSavedToast() {
    ToastView::presetSaved(options_.scheduler)->show(this, kToastSeconds);
    const QPointer<ImageFilterViewController> self(this);
    // Clearing the flag goes through the store as an action, and the guard drops it if the screen
    // has gone by then.
    options_.scheduler->schedule(std::chrono::milliseconds(kToastDismissMilliseconds), this, [self] {
        if (self) self->sendPanel(PanelActions::dismissPresetSavedToast{});
    });
}

void ImageFilterViewController::presentationControllerDidDismiss() {
    // When the store closed the sheet itself, its flag is already down and no second dismissal is
    // sent.
    if (panel().showSavePresetSheet()) sendPanel(PanelActions::dismissSavePresetSheet{});
}

// The prompt is tried before the sheet, so one press closes one screen. The result tells the
// caller whether the key was used; false means neither was visible.
bool ImageFilterViewController::closeTopmostOnEscape() {
    if (savePresetPrompt_ && savePresetPrompt_->isVisible()) {
        savePresetPrompt_->skipTapped();
        return true;
    }
    if (savePresetSheet_ && savePresetSheet_->isVisible()) {
        savePresetSheet_->closeButtonTapped();
        return true;
    }
    return false;
}

// --- Buttons and gestures ----------------------------------------------------

void ImageFilterViewController::backButtonTapped() { send(ia::popToBack{}); }

void ImageFilterViewController::saveButtonTapped() { send(ia::saveButtonTapped{}); }

void ImageFilterViewController::savePresetButtonTapped() {
    // The feedback function may be unset; the tap then still reaches the store.
    if (hapticsClient_.generateFeedback) hapticsClient_.generateFeedback(ImpactFeedbackStyle::light);
    sendPanel(PanelActions::savePresetButtonTapped{});
}

// True asks for the original and false for the graded picture; the views themselves are switched
// by the showOriginalImage observer in bindStore.
void ImageFilterViewController::handleLongPress(bool began) {
    send(ia::showOriginalImage{began});
}

// Zoomed in beyond 1, a double tap returns to 1. Otherwise it zooms to a rectangle half the view's
// size around the tap: in a 400 x 600 view that is 200 x 300, which zoomToRect fills at zoom 2,
// within its zoom limits.
void ImageFilterViewController::handleDoubleTap(QPointF inImage) {
    if (scrollView_->zoomScale() > 1.0) {
        scrollView_->setZoomScale(1.0);
        return;
    }
    const double w = scrollView_->width() / 2.0;
    const double h = scrollView_->height() / 2.0;
    scrollView_->zoomToRect(QRectF(inImage.x() - w / 2, inImage.y() - h / 2, w, h));
}

bool ImageFilterViewController::eventFilter(QObject* watched, QEvent* event) {
    // The scroll view takes the press it pans with, so the moves and the
    // release of a hold on the picture come to it, not to the picture.
    if (watched == scrollView_ || watched == imageContainerView()) {
        if (event->type() == QEvent::MouseMove && pressedAt_) {
            // A press that moves is a pan: the picture stays graded under the drag.
            const QPointF moved = static_cast<QMouseEvent*>(event)->globalPosition() - *pressedAt_;
            // The distance is the sum of both axes, measured from the press in global coordinates
            // so that it reads the same from either watched widget. With a drag distance of 10, a
            // move of 6 across and 4 down ends the hold.
            if (moved.manhattanLength() >= QApplication::startDragDistance()) {
                pressedAt_.reset();
                endLongPress();
            }
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            pressedAt_.reset();
            endLongPress();
        }
    }
    if (watched != imageContainerView()) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Resize) fitImageViewsToContainer();
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && longPressEnabled_) {
        pressedAt_ = static_cast<QMouseEvent*>(event)->globalPosition();
        // Each press takes a new number, and the delayed call acts only if that number is still
        // current. If a press takes 5 and is released after 60 ms, endLongPress raises it to 6 and
        // the call at 100 ms does nothing.
        const int generation = ++longPressGeneration_;
        options_.scheduler->schedule(std::chrono::milliseconds(kLongPressMilliseconds), this, [this, generation] {
            if (generation != longPressGeneration_) return;
            longPressBegan_ = true;
            handleLongPress(true);
        });
    }
    // Events are only watched here; they are passed on so that panning and taps keep working.
    return QWidget::eventFilter(watched, event);
}

void ImageFilterViewController::endLongPress() {
    // Raising the number cancels a hold that is still waiting. The exchange reports the end only
    // for a hold that had begun, and once, even when both a move and the release arrive here.
    ++longPressGeneration_;
    if (std::exchange(longPressBegan_, false)) handleLongPress(false);
}

} // namespace tw
