/*
 * Shrinks the picture into the free area around the controls while the crop tool is open, and
 * returns it to scale 1 afterwards. The zoom either jumps or runs as a tween, and a tween holds
 * one tracking request so that the overlays are synced on each tick. Tracking requests are
 * counted, so every begin needs its matching end. The same free area also predicts where a picture
 * of another shape will land, which the crop flights use as their target.
 */
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/MaskYieldingControlsView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ViewAlpha.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ZoomingScrollView.h"
#include "UI/Tween.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tw {

namespace {

// The display's refresh as the overlays follow an animation.
constexpr auto trackingFrame = std::chrono::milliseconds(16);

} // namespace

void VideoFilterViewController::beginMaskOverlayTracking() {
    ++trackingRequests_;
    // The request counts even when there is nothing to follow and no ticks start; its end is still
    // expected.
    if (trackingLink_ || !(panel().hasActiveMask() || panel().isCropping())) return;
    trackingLink_ = true;
    scheduleTrackingTick(++trackingGeneration_);
}

void VideoFilterViewController::endMaskOverlayTracking() {
    // After two begins, one end leaves 1 and the ticks go on. The floor at 0 keeps a surplus end
    // from swallowing a later begin.
    trackingRequests_ = std::max(0, trackingRequests_ - 1);
    if (trackingRequests_ > 0) return;
    if (trackingLink_) ++trackingGeneration_;
    trackingLink_ = false;
    syncOverlays(false);
}

void VideoFilterViewController::scheduleTrackingTick(unsigned generation) {
    options_.scheduler->schedule(trackingFrame, this, [this, generation] {
        // Returning without scheduling again is what stops the chain. The generation check also
        // drops a tick left over from an earlier run when tracking has since restarted.
        if (generation != trackingGeneration_ || !trackingLink_) return;
        syncOverlays(true);
        scheduleTrackingTick(generation);
    });
}

// Measured in window coordinates but returned relative to the scroll view. A 400 by 600 scroll
// view at the origin of a 400 by 900 window, with the controls hidden, gives x 24, y 30, width
// 352, height 558.
std::optional<QRectF> VideoFilterViewController::videoFitArea() const {
    const QRectF s = scrollView_->geometry();
    if (s.width() <= 0 || s.height() <= 0) return std::nullopt;
    const double w = width();
    const double h = height();
    double top = std::max(s.top(), 0.0) + 12;
    // The window's own title area stands in for the navigation bar.
    if (!(state().isPlayerFullScreen() && h < w)) top = std::max(top, 30.0);
    double bottom = std::min(h, s.bottom()) - 12;
    // Controls that have faded out claim no room, even though they still count as visible widgets.
    if (controlsContainerView_->isVisible() && viewAlpha(controlsContainerView_) > 0.01)
        bottom = std::min(bottom, double(playerSlider_->mapTo(this, QPoint()).y()) - 22);
    const double left = std::max(s.left(), 0.0) + 24;
    const double right = std::min(s.right(), w) - 24;
    if (right - left <= 40 || bottom - top <= 40) return std::nullopt;
    return QRectF(left - s.x(), top - s.y(), right - left, bottom - top);
}

void VideoFilterViewController::updateCropZoom(bool animated) {
    const bool cropping = panel().isCropping();
    if (!cropping && !isCropZoomed_) return;
    const QSizeF content = scrollView_->contentBaseSize();
    const auto area = videoFitArea();
    // Leaves zoom and isCropZoomed_ as they are, so a later pass with a usable size can still do
    // the work.
    if (content.width() <= 0 || content.height() <= 0 || !area) return;
    double target = 1;
    scrollView_->minimumZoomScale = 0.4;
    if (cropping) {
        // Capped at 1, so the picture is never enlarged: 400 by 225 in an area of 352 by 558 gives
        // 0.88.
        target = std::min({area->width() / content.width(), area->height() / content.height(), 1.0});
        // The lower limit follows a target below 0.4, so that the limit does not stand in the way
        // of the fit.
        scrollView_->minimumZoomScale = std::min(target, 0.4);
    }
    if (!animated) {
        // A tween still running would overwrite the scale set here.
        stopCropZoomAnimation();
        isCropZoomed_ = cropping;
        if (std::abs(scrollView_->zoomScale() - target) > 0.001) scrollView_->setZoomScale(target);
        centerScrollContent();
        syncOverlays(false);
        return;
    }
    if (isCropZoomed_ == cropping && std::abs(scrollView_->zoomScale() - target) <= 0.001) {
        centerScrollContent();
        return;
    }
    stopCropZoomAnimation();
    isCropZoomed_ = cropping;
    // Marks the request as owned by this tween, so completion and stopCropZoomAnimation do not
    // both close it.
    cropZoomTracked_ = true;
    beginMaskOverlayTracking();
    QPointer self(this);
    cropZoomTween_->start(
        scrollView_->zoomScale(), target, std::chrono::milliseconds(250), AnimationCurve::easeInOut,
        [self](double scale) {
            if (!self) return;
            self->scrollView_->setZoomScale(scale);
            self->centerScrollContent();
        },
        [self] {
            if (!self) return;
            self->cropZoomTracked_ = false;
            self->endMaskOverlayTracking();
            self->syncOverlays(false);
        });
}

// A zoom cut short still closes the overlay tracking it opened.
void VideoFilterViewController::stopCropZoomAnimation() {
    cropZoomTween_->stop();
    if (!cropZoomTracked_) return;
    cropZoomTracked_ = false;
    endMaskOverlayTracking();
}

std::optional<QRectF> VideoFilterViewController::videoRect(double aspect) const {
    const double w = scrollView_->width();
    const double h = scrollView_->height();
    const auto area = videoFitArea();
    if (w <= 0 || h <= 0 || !area) return std::nullopt;
    const QSizeF fitted = fittedVideoSize({aspect, 1}, {w, h});
    if (fitted.width() <= 0 || fitted.height() <= 0) return std::nullopt;
    // Continuing the area example, a fitted size of 400 by 225 scales by 0.88 to 352 by 198 and is
    // centred at x 24, y 210.
    const double scale = std::min({area->width() / fitted.width(), area->height() / fitted.height(), 1.0});
    const QSizeF size = fitted * scale;
    const double x = std::max(0.0, area->center().x() - size.width() / 2);
    const double y = std::max(0.0, area->center().y() - size.height() / 2);
    // Adding the scroll view's position turns the result into the controller's coordinates, the
    // same ones playerRect uses.
    return QRectF(QPointF(x, y) + scrollView_->pos(), size);
}

} // namespace tw
