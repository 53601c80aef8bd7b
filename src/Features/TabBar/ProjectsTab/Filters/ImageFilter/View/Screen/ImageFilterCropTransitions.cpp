/*
 * Runs the zoom animations that cover the picture when the crop tool is entered or left or the
 * frame is turned. A begin method gathers a grab of the screen and the start and end rectangles,
 * and startCropZoomTransition lays the animated view over the picture. A false result makes
 * freezeCropDisplay try the next cover, down to a plain snapshot. The animation shares the
 * freeze's view and generation counter, so a finished render or the timeout ends it through
 * endCropFreeze.
 */
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/ImageFilterViewController.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropZoomTransition.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/CropZoomStage.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"

#include <cmath>
#include <numbers>

namespace tw {

namespace {

// If the animation is still running at this point, endCropFreeze only marks the end as pending.
constexpr int kTransitionTimeoutMilliseconds = 1500;

} // namespace

std::optional<QRectF> ImageFilterViewController::targetCropRect(double aspect) const {
    const double w = scrollView_->width();
    const double h = scrollView_->height();
    if (w <= 0 || h <= 0) return std::nullopt;
    const Rect2D f = editor_layout::aspectFit(aspect, {0, 0, w, h});
    if (f.width <= 0 || f.height <= 0) return std::nullopt;
    const double s = editor_layout::cropZoomScale(f.width, f.height, {w, h}, topInset(), scrollView_->y());
    // The fitted rectangle is scaled about the scroll view's centre, then moved into the screen's
    // coordinates. For a square in a 400 x 600 view at (0, 50), the fit is 400 x 400 at y 100; a
    // scale of 0.88 gives x 24, y 36 + 50 + 88 = 174 and a side of 352.
    return QRectF((w - w * s) / 2 + scrollView_->x() + s * f.x, (h - h * s) / 2 + scrollView_->y() + s * f.y,
                  s * f.width, s * f.height);
}

CropZoomScene ImageFilterViewController::cropZoomScene() const {
    // The grab has to happen before the new render arrives, as it supplies the old picture. The
    // callback refers to this screen and must not outlive it.
    return {scrollView_->grab(), mediaRect(), [this](double aspect) { return targetCropRect(aspect); }};
}

bool ImageFilterViewController::beginRotateTransition() {
    const auto parts = rotationZoomParts(panel(), cropZoomScene(),
                                         cropOverlayView_->isHidden() ? QPixmap() : cropOverlayView_->grab());
    return parts && startCropZoomTransition(*parts, true);
}

bool ImageFilterViewController::beginEnterCropTransition() {
    const auto parts = enterCropZoomParts(panel(), cropZoomScene());
    return parts && startCropZoomTransition(*parts, true);
}

bool ImageFilterViewController::beginLeaveCropTransition() {
    // Without a visible, active crop box there is nothing to zoom out from.
    if (!cropOverlayView_->isActive || cropOverlayView_->isHidden()) return false;
    const Rect2D box = cropOverlayView_->drawn() ? cropOverlayView_->drawn()->box : Rect2D{};
    CropZoomScene scene = cropZoomScene();
    // Back to the picture's resting place: fitted to the whole picture area.
    scene.placed = [frame = QRectF(scrollView_->geometry())](double aspect) -> std::optional<QRectF> {
        const Rect2D fitted = editor_layout::aspectFit(aspect, {frame.x(), frame.y(), frame.width(), frame.height()});
        return QRectF(fitted.x, fitted.y, fitted.width, fitted.height);
    };
    const auto parts =
        leaveCropZoomParts(panel(), scene, QRectF(box.x, box.y, box.width, box.height), cropOverlayView_->grab());
    return parts && startCropZoomTransition(*parts, false);
}

bool ImageFilterViewController::startCropZoomTransition(const CropZoomParts& parts, bool enters) {
    if (!hasCropZoomArea(parts.from) || !hasCropZoomArea(parts.to)) return false;
    auto* transition = buildCropZoomTransition(*this, scrollView_->geometry(), parts, maskOverlayView_);
    QWidget* container = transition->view();

    cropZoomTransition_ = transition;
    cropZoomEnters_ = enters;
    cropZoomEndPending_ = false;
    // Storing the container as the freeze view makes cropChanged hold back its zoom and
    // cropRendered look for the matching render.
    cropFreezeView_ = container;
    cropFreezeKeepsBox_ = false;
    const QPointer<ImageFilterViewController> self(this);
    transition->start([self] {
        // The end of the animation removes the cover only if the render has already asked for it.
        // Otherwise the last frame stays up until the render or the timeout calls endCropFreeze.
        if (self && self->cropZoomEndPending_) self->endCropFreeze();
    });
    const int generation = ++cropFreezeGeneration_;
    options_.scheduler->schedule(std::chrono::milliseconds(kTransitionTimeoutMilliseconds), this,
                                 [this, generation] {
                                     if (generation == cropFreezeGeneration_) endCropFreeze();
                                 });
    return true;
}

void ImageFilterViewController::finishCropZoomTransition() {
    ++cropFreezeGeneration_;
    QWidget* container = cropFreezeView_;
    // The members are cleared before the layout calls, so these treat the freeze as over. The
    // container is hidden last, when the real picture and overlays beneath it are in place.
    cropZoomTransition_ = nullptr;
    cropZoomEndPending_ = false;
    cropFreezeView_ = nullptr;
    viewDidLayoutSubviews();
    applyCropZoom(false);
    updateOverlays();
    if (container) {
        container->hide();
        container->deleteLater();
    }
}

} // namespace tw
