#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoFilterViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMaskCases.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/MaskYieldingControlsView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/MaskOverlaySurface.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/VideoEditorControlsMath.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ViewAlpha.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/Screen/ZoomingScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoPlayerView.h"

#include <cmath>

namespace tw {

namespace {

// The picture shown and the picture being edited agree: only the parity of
// the quarter turns and the rectangle count.
bool cropsMatch(const CropState& a, const CropState& b) {
    constexpr double tolerance = 1e-6;
    return (a.quarterTurns % 2 == 0) == (b.quarterTurns % 2 == 0) &&
           std::abs(a.rect.minX() - b.rect.minX()) < tolerance && std::abs(a.rect.minY() - b.rect.minY()) < tolerance &&
           std::abs(a.rect.width - b.rect.width) < tolerance && std::abs(a.rect.height - b.rect.height) < tolerance;
}

Rect2D rect2D(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

std::optional<UUID> idOf(const std::optional<Mask>& mask) {
    return mask ? std::optional<UUID>(mask->id) : std::nullopt;
}

} // namespace

void VideoFilterViewController::syncOverlays(bool) {
    // One copy for the whole pass: every step works on the same state.
    const PanelReducerState p = panel();
    const auto rectOf = [this](const QWidget* view, QRectF local) {
        return QRectF(local.translated(view->mapTo(this, QPoint()) - maskOverlayView_->pos()));
    };
    const Rect2D media = rect2D(rectOf(playerView_, QRectF(playerView_->rect())));

    std::vector<Rect2D> occluded;
    if (controlsContainerView_->isVisible() && viewAlpha(controlsContainerView_) > 0.01) {
        const double h = PlayerSliderView::sliderHeight;
        occluded.push_back(rect2D(rectOf(playerSlider_, QRectF(0, (playerSlider_->height() - h) / 2,
                                                                playerSlider_->width(), h))));
    }

    // The mask overlay.
    auto& mask = *maskOverlayView_;
    const auto active = p.activeMask();
    const bool painting = p.isMaskShapingSelected() && active && active->isBrush();
    mask.mediaRect = media;
    mask.brushWidth = brushStrokeWidth(p.brushSize());
    mask.brushSubtracts = p.isBrushSubtracting();
    mask.showRegion = p.isMaskRegionVisible();
    mask.overlayVisible = p.isMaskOverlayVisible();
    mask.occludedRects = occluded;
    if (painting != mask.isPainting) {
        mask.isPainting = painting;
        mask.stroke.clear();
    }
    const auto shown = p.maskInCropSpace();
    if (idOf(shown) != idOf(mask.activeMask)) mask.cancelPeek();
    const Size2D viewSize{media.width, media.height};
    if (!shown) {
        mask.activeMask.reset();
        mask.controller.reset();
    } else if (const auto shape = shown->geometry(); !shape) {
        mask.controller.reset();
        mask.activeMask = shown;
    } else {
        if (!mask.controller || idOf(mask.activeMask) != shown->id) {
            mask.controller.emplace(*shape, shown->feather, viewSize);
        } else {
            mask.controller->viewSize = viewSize;
            // During a gesture the controller keeps the geometry the gesture made.
            if (mask.controller->isIdle()) {
                mask.controller->geometry = *shape;
                mask.controller->feather = shown->feather;
            }
        }
        mask.controller->visibleRect = Rect2D{-media.x, -media.y, double(mask.width()), double(mask.height())};
        mask.activeMask = shown;
    }
    mask.setVisible(shown.has_value());
    mask.update();

    // The motion blur's centre.
    auto& blur = *blurCenterOverlayView_;
    const auto entry = p.motionEditEntry();
    const double clearRadius = entry ? double(entry->blurRadius) * double(0.45f) : 0;
    const Point2D centre = entry ? Point2D{entry->blurCenterX, entry->blurCenterY} : Point2D{0.5, 0.5};
    const bool blurActive = p.isMotionEffectActive() && media.width > 1 && media.height > 1;
    blur.showsRadius = p.isSliderEditing();
    blur.isActive = blurActive;
    blur.mediaRect = media;
    blur.clearRadius = clearRadius;
    if (blur.isDragging) {
        if (!blurActive) {
            blur.isDragging = false;
            if (blur.onEditingChanged) blur.onEditingChanged(false);
        }
    } else {
        blur.center01 = centre;
    }
    blur.setVisible(blurActive);
    blur.updateLayers();

    // The crop frame, shown only once the picture on screen is the one being edited.
    auto& crop = *cropOverlayView_;
    const bool settled = p.isCropping() && cropsMatch(p.renderedCrop(), p.effectiveCrop());
    const bool cropActive = settled && p.mediaSize().width > 0 && media.width > 0;
    crop.isActive = cropActive;
    crop.setVisible(cropActive);
    crop.mediaSize = p.mediaSize();
    crop.mediaRect = media;
    crop.showsFineGrid = p.cropDialBaseRect().has_value();
    if (!cropActive) crop.activeHandle.reset();
    CropState next = p.crop();
    if (crop.activeHandle) next.rect = crop.crop.rect;
    crop.crop = next;
    crop.geometry.reset();
    if (p.mediaSize().width > 0) crop.geometry.emplace(crop.crop, p.mediaSize());
    crop.redraw();

    // The touch paths the overlays take over.
    const bool yields = p.hasActiveMask() || p.isCropping();
    controlsContainerView_->setYieldsToMask(yields);
    controlsContainerView_->setYieldingViews({fullscreenDragArea_});
    longPressEnabled_ = !yields;
    fullscreenPanEnabled_ = !yields;
    scrollView_->pinchEnabled = !yields;
    doubleTapEnabled_ = !p.isCropping();
    scrollView_->panEnabled = !yields;
}

} // namespace tw
