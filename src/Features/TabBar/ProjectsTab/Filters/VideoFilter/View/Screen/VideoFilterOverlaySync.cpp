/*
 * Pushes one snapshot of the panel state into the mask, blur-centre and crop overlays, then opens
 * or closes the picture's own gestures to match. Each pass first maps the player view into the
 * mask overlay's coordinates, and the three overlays draw against that rect. The crop step comes
 * after the freeze check, because syncCropOverlay hides the frame while cropFreezeView_ is set. An
 * overlay that is being dragged keeps its own position, so the store's value does not pull it back
 * under the pointer.
 */
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMaskCases.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/MaskYieldingControlsView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlaySync.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/CropsMatch.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoEditorControlsMath.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ViewAlpha.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ZoomingScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"

#include <cmath>

namespace tw {

namespace {

Rect2D rect2D(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

} // namespace

void VideoFilterViewController::syncOverlays(bool) {
    // One copy for the whole pass: every step works on the same state.
    const PanelReducerState p = panel();
    // Goes through this screen's coordinates and then subtracts the mask overlay's position: a
    // view at (20, 600) with the overlay at (0, 50) ends up at (20, 550). mapTo needs this screen
    // to be an ancestor of the view.
    const auto rectOf = [this](const QWidget* view, QRectF local) {
        return QRectF(local.translated(view->mapTo(this, QPoint()) - maskOverlayView_->pos()));
    };

    std::vector<QRectF> occluded;
    // A faded-out container still counts as visible in Qt, so its alpha is tested too.
    if (controlsContainerView_->isVisible() && viewAlpha(controlsContainerView_) > 0.01) {
        const double h = PlayerSliderView::sliderHeight;
        // The strip is centred in the slider's height: with a strip of 20 in a slider of 44, it
        // starts at y 12.
        occluded.push_back(
            rectOf(playerSlider_, QRectF(0, (playerSlider_->height() - h) / 2, playerSlider_->width(), h)));
    }

    const QRectF mediaRect = rectOf(playerView_, QRectF(playerView_->rect()));
    const Rect2D media = rect2D(mediaRect);
    syncMaskOverlay(*maskOverlayView_, p, mediaRect, std::move(occluded));

    // The motion blur's centre.
    auto& blur = *blurCenterOverlayView_;
    const auto entry = p.motionEditEntry();
    // The factor is a float widened to double, about 0.449999988, so a blurRadius of 0.5 gives
    // about 0.224999994 and not 0.225. Replacing it with 0.45 would shift the result slightly.
    const double clearRadius = entry ? double(entry->blurRadius) * double(0.45f) : 0;
    const Point2D centre = entry ? Point2D{entry->blurCenterX, entry->blurCenterY} : Point2D{0.5, 0.5};
    const bool blurActive = p.isMotionEffectActive() && media.width > 1 && media.height > 1;
    blur.showsRadius = p.isSliderEditing();
    blur.isActive = blurActive;
    blur.mediaRect = media;
    blur.clearRadius = clearRadius;
    if (blur.isDragging) {
        // The effect can go inactive in the middle of a drag. The drag is then ended here and
        // reported, or the store would still believe that editing goes on. The stored centre is
        // picked up on the next pass.
        if (!blurActive) {
            blur.isDragging = false;
            if (blur.onEditingChanged) blur.onEditingChanged(false);
        }
    } else {
        blur.center01 = centre;
    }
    blur.setVisible(blurActive);
    blur.updateLayers();

    // A crop the player has not rendered yet: the old picture stands in.
    const bool rendered = cropsMatch(p.renderedCrop(), p.effectiveCrop());
    if (!rendered && !cropFreezeView_) beginCropFreeze();
    // A freeze that keeps the box leaves it as it stood when the freeze began.
    if (!cropFreezeKeepsBox_) syncCropOverlay(p, media, rendered);

    // The touch paths the overlays take over.
    const bool yields = p.hasActiveMask() || p.isCropping();
    // An active mask or the crop tool takes over long press, pinch, scrolling and the fullscreen
    // drag. Double tap differs: it stays on with a mask and goes off for cropping alone.
    controlsContainerView_->setYieldsToMask(yields);
    controlsContainerView_->setYieldingViews({fullscreenDragArea_});
    longPressEnabled_ = !yields;
    fullscreenPanEnabled_ = !yields;
    scrollView_->pinchEnabled = !yields;
    doubleTapEnabled_ = !p.isCropping();
    scrollView_->panEnabled = !yields;
}

// The crop frame, shown only once the picture on screen is the one being edited.
void VideoFilterViewController::syncCropOverlay(const PanelReducerState& p, const Rect2D& media, bool rendered) {
    auto& crop = *cropOverlayView_;
    const bool settled = p.isCropping() && !cropFreezeView_ && rendered;
    const bool cropActive = settled && p.mediaSize().width > 0 && media.width > 0;
    crop.isActive = cropActive;
    crop.setVisible(cropActive);
    crop.mediaSize = p.mediaSize();
    crop.mediaRect = media;
    crop.showsFineGrid = p.cropDialBaseRect().has_value();
    // Dropping the handle lets the stored rect win again the next time the frame is shown.
    if (!cropActive) crop.activeHandle.reset();
    CropState next = p.crop();
    // While a handle is held, the overlay's rect is newer than the stored one. The other crop
    // values still follow the store.
    if (crop.activeHandle) next.rect = crop.crop.rect;
    crop.crop = next;
    // The geometry is rebuilt on every pass and stays empty until the media width is known.
    crop.geometry.reset();
    if (p.mediaSize().width > 0) crop.geometry.emplace(crop.crop, p.mediaSize());
    crop.redraw();
}

} // namespace tw
