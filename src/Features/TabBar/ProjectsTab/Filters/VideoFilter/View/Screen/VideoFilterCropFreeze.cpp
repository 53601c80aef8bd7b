#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTransition.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/CropZoomStage.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/CropsMatch.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ViewAlpha.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ZoomingScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"
#include "UI/Tween.h"

#include <QLabel>
#include <QPointer>

#include <chrono>
#include <cmath>
#include <numbers>

namespace tw {

namespace {

// The longest a still snapshot waits for a matching render before the freeze ends anyway.
constexpr auto kFreezeTimeout = std::chrono::milliseconds(1200);
// The same limit for a flight. If it passes while the flight still runs, endCropFreeze only notes
// the request and the flight's completion acts on it.
constexpr auto kTransitionTimeout = std::chrono::milliseconds(1500);

Clock::Duration seconds(double s) {
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(s));
}

} // namespace

QRectF VideoFilterViewController::playerRect() const {
    return {QPointF(playerView_->mapTo(this, QPoint())), QSizeF(playerView_->size())};
}

// The crop to show differs from the one the player renders: the old picture
// stands in, flying into its new place for a quarter turn or for entering or
// leaving the crop tool, until the render arrives or the timeout passes.
void VideoFilterViewController::beginCropFreeze() {
    if (cropFreezeView_) return;
    // With the crop tool open a quarter turn is tried first, then entering; with it closed, only
    // leaving. A false result falls through to the still snapshot.
    if (panel().isCropping() ? makeRotationZoom() || makeEnterCropZoom() : makeLeaveCropZoom()) return;
    if (cropFreezeView_) return;
    QWidget* frozen = frozenPictureSnapshot(*this, *scrollView_, maskOverlayView_);
    if (!frozen) return;
    // Remembers whether the box was showing, so that endCropFreeze can let the old box fade out
    // instead of replacing it at once.
    cropFreezeKeepsBox_ = !cropOverlayView_->isHidden();
    cropFreezeView_ = frozen;
    scheduleCropFreezeTimeout(kFreezeTimeout);
}

void VideoFilterViewController::scheduleCropFreezeTimeout(Clock::Duration delay) {
    // Timeouts are not cancelled but outdated: each new one, and each completed end, raises the
    // counter, so an earlier callback finds a different number and does nothing.
    const unsigned generation = ++cropFreezeGeneration_;
    QPointer self(this);
    options_.scheduler->schedule(delay, this, [self, generation] {
        if (self && generation == self->cropFreezeGeneration_) self->endCropFreeze();
    });
}

// The scene carries a lambda that captures this, so it must not outlive the controller.
CropZoomScene VideoFilterViewController::cropZoomScene() const {
    return {scrollView_->grab(), playerRect(), [this](double aspect) { return videoRect(aspect); }};
}

bool VideoFilterViewController::makeRotationZoom() {
    const auto parts = rotationZoomParts(panel(), cropZoomScene(),
                                         cropOverlayView_->isHidden() ? QPixmap() : cropOverlayView_->grab());
    return parts && beginCropZoom(*parts, true);
}

bool VideoFilterViewController::makeEnterCropZoom() {
    const auto parts = enterCropZoomParts(panel(), cropZoomScene());
    return parts && beginCropZoom(*parts, true);
}

bool VideoFilterViewController::makeLeaveCropZoom() {
    // Only right after the crop tool closed, while its box still shows.
    if (!cropOverlayView_->isActive || cropOverlayView_->isHidden()) return false;
    // With nothing drawn yet, the box goes on as an empty rectangle.
    const Rect2D box = cropOverlayView_->drawn() ? cropOverlayView_->drawn()->box : Rect2D{};
    const auto parts = leaveCropZoomParts(panel(), cropZoomScene(), QRectF(box.x, box.y, box.width, box.height),
                                          cropOverlayView_->grab());
    return parts && beginCropZoom(*parts, false);
}

// Returns false before touching any state when either end of the flight has no usable area, so the
// caller can still fall back to a snapshot.
bool VideoFilterViewController::beginCropZoom(const CropZoomParts& parts, bool enters) {
    if (!hasCropZoomArea(parts.from) || !hasCropZoomArea(parts.to)) return false;
    auto clock = [scheduler = options_.scheduler] {
        return std::chrono::duration<double>(scheduler->now()).count();
    };
    auto* transition = buildCropZoomTransition(*this, scrollView_->geometry(), parts, maskOverlayView_, clock);
    if (cropFreezeView_ && cropFreezeView_ != transition->view()) cropFreezeView_->deleteLater();
    cropZoomTransition_ = transition;
    cropZoomEnters_ = enters;
    cropZoomEndPending_ = false;
    cropFreezeView_ = transition->view();
    cropFreezeKeepsBox_ = false;
    QPointer self(this);
    transition->start([self] {
        if (self && self->cropZoomEndPending_) self->endCropFreeze();
    });
    scheduleCropFreezeTimeout(kTransitionTimeout);
    return true;
}

// The render caught up with the edit once its picture has the expected shape.
void VideoFilterViewController::renderedCropChanged() {
    const PanelReducerState& p = panel();
    if (!cropFreezeView_ || !cropsMatch(p.renderedCrop(), p.effectiveCrop())) return;
    std::optional<double> expected = p.renderedCropAspectRatio();
    if (!expected && p.mediaSize().height > 0) expected = p.mediaSize().width / p.mediaSize().height;
    // For an expected 16:9, a reported 1280 by 720 gives a deviation of 0 and passes, while 1080
    // by 1080 gives 0.44 and keeps waiting. If either shape is unknown the test is skipped and the
    // freeze ends.
    if (expected && *expected > 0 && currentVideoSize_.height() > 0 &&
        std::abs(currentVideoSize_.width() / currentVideoSize_.height() / *expected - 1) > 0.01)
        return; // the player item has not reported the new size yet
    endCropFreeze();
}

void VideoFilterViewController::endCropFreeze() {
    if (cropZoomTransition_) {
        // A running flight is never cut short: its completion ends the freeze.
        if (cropZoomTransition_->isAnimating()) {
            cropZoomEndPending_ = true;
            return;
        }
        ++cropFreezeGeneration_;
        QWidget* view = cropFreezeView_;
        const bool entered = cropZoomEnters_;
        // Cleared before layoutPass, which can reach renderedCropChanged through applyVideoSize.
        // With cropFreezeView_ already null that call returns at once instead of ending the freeze
        // a second time.
        cropZoomTransition_ = nullptr;
        cropZoomEndPending_ = false;
        cropFreezeView_ = nullptr;
        layoutPass();
        centerScrollContent();
        updateCropZoom(false);
        syncOverlays(trackingLink_);
        if (entered) setViewAlpha(cropOverlayView_, 0);
        fadeOutFreeze(view, entered ? 0.24 : 0.12, entered, false);
        return;
    }
    ++cropFreezeGeneration_;
    QWidget* frozen = cropFreezeView_;
    cropFreezeView_ = nullptr;
    if (!frozen) return;
    // The old box is kept only if it showed when the freeze began and the tool is still open. The
    // overlays are then not synced here but after the fade, when the old box has gone.
    const bool keep = cropFreezeKeepsBox_ && panel().isCropping();
    if (!keep) cropFreezeKeepsBox_ = false;
    layoutPass();
    centerScrollContent();
    updateCropZoom(false);
    bool fadesIn = false;
    if (!keep) {
        syncOverlays(trackingLink_);
        fadesIn = !cropOverlayView_->isHidden();
        if (fadesIn) setViewAlpha(cropOverlayView_, 0);
    }
    fadeOutFreeze(frozen, 0.22, fadesIn, keep);
}

// Fades the stand-in away over the new picture, the crop box with it: in when
// it is new, out when it is the old box a kept freeze still shows.
void VideoFilterViewController::fadeOutFreeze(QWidget* view, double duration, bool fadesCropIn, bool keepsBox) {
    if (!view) return;
    auto* fade = new Tween(view, options_.scheduler);
    QPointer self(this);
    QPointer<QWidget> faded(view);
    fade->start(
        0, 1, seconds(duration), AnimationCurve::easeOut,
        [self, faded, fadesCropIn, keepsBox](double t) {
            if (faded) setViewAlpha(faded, 1 - t);
            if (!self) return;
            if (fadesCropIn) setViewAlpha(self->cropOverlayView_, t);
            else if (keepsBox) setViewAlpha(self->cropOverlayView_, 1 - t);
        },
        [self, faded, keepsBox] {
            if (faded) {
                faded->hide();
                faded->deleteLater();
            }
            if (!self) return;
            // Opacity returns to full in every case, including after a kept box has faded to 0;
            // otherwise the box synced next would stay invisible.
            setViewAlpha(self->cropOverlayView_, 1);
            if (keepsBox) {
                self->cropFreezeKeepsBox_ = false;
                self->syncOverlays(self->trackingLink_);
            }
        });
}

} // namespace tw
