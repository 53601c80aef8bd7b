/*
 * Keeps the mask, blur-centre and crop overlays lying on the picture as the zoom, scroll position,
 * layout or panel state changes. updateOverlays() works out the picture's rectangle once and hands
 * that rectangle and the same panel state to each overlay. The crop zoom feeds into this, since
 * the crop frame shows only after isCropZoomed_ is set and the current crop has been rendered. The
 * ungraded picture takes its own path: it is cropped in the background, then delivered on the GUI
 * thread.
 */
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/ImageFilterViewController.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMaskCases.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/BlurCenterOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/CropOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/EditorScrollView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlaySync.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/OriginalImageView.h"
#include "Rendering/Crop/CropGeometry.h"
#include "Rendering/LutLoader.h"
#include "UI/Core/ImageOrientation.h"

#include <QCoreApplication>
#include <QRegion>

#include <algorithm>

#include <cmath>

namespace tw {

namespace {

// Turns the panel's blur radius into the overlay's clear radius: 0.4 becomes 0.18.
constexpr double kBlurRadiusScale = 0.45;

} // namespace

// The rendered crop's ratio wins over the image's own, so the overlays follow the picture on
// screen and not a crop still being rendered. A zero height gives 1.0 instead of a division by
// zero.
double ImageFilterViewController::imageAspect() const {
    if (const auto ratio = panel().renderedCropAspectRatio()) return *ratio;
    const BitmapImage& image = state().image();
    const PointSize size = image.size();
    return size.height == 0 ? 1.0 : size.width / size.height;
}

// Fits the picture into the zoomed container, then maps the corner into this view's coordinates,
// which the overlays share. Without a usable size the result is an empty rectangle, which keeps
// the blur and crop overlays inactive.
QRectF ImageFilterViewController::mediaRect() const {
    const QWidget* container = imageContainerView();
    const double aspect = imageAspect();
    if (container->width() <= 0 || container->height() <= 0 || aspect <= 0) return {};
    const Rect2D fitted =
        editor_layout::aspectFit(aspect, {0, 0, double(container->width()), double(container->height())});
    const QPointF origin = container->mapTo(this, QPointF(fitted.x, fitted.y));
    return {origin, QSizeF(fitted.width, fitted.height)};
}

void ImageFilterViewController::updateOverlays() {
    const PanelReducerState& p = panel();
    const QRectF media = mediaRect();
    updateMaskOverlay(p, media);
    updateBlurOverlay(p, media);
    updateCropOverlay(p, media);
    updateGestures(p);
}

void ImageFilterViewController::updateMaskOverlay(const PanelReducerState& p, const QRectF& media) {
    syncMaskOverlay(*maskOverlayView_, p, media);
}

void ImageFilterViewController::updateBlurOverlay(const PanelReducerState& p, const QRectF& media) {
    BlurCenterOverlayView& overlay = *blurCenterOverlayView_;
    const auto motion = EditCollection::entry(EditOption::motion, p.editCollection());
    const double radius = motion ? motion->blurRadius * kBlurRadiusScale : 0.0;
    const Point2D centre = motion ? Point2D{motion->blurCenterX, motion->blurCenterY} : Point2D{0.5, 0.5};
    overlay.showsRadius = p.isSliderEditing();
    const bool active = p.isMotionEffectActive() && media.width() > 1 && media.height() > 1;
    overlay.isActive = active;
    overlay.mediaRect = {media.x(), media.y(), media.width(), media.height()};
    // During a drag the centre belongs to the overlay; writing the stored one back could pull the
    // handle from under the pointer. Only the radius follows the state.
    if (overlay.isDragging) {
        overlay.clearRadius = radius;
        if (!active) {
            // Cleared before the callback, which sends an action: a nested update then can't end
            // the same drag twice.
            overlay.isDragging = false;
            if (overlay.onEditingChanged) overlay.onEditingChanged(false);
        }
    } else {
        overlay.center01 = centre;
        overlay.clearRadius = radius;
    }
    overlay.setVisible(active);
    overlay.updateLayers();
}

void ImageFilterViewController::updateCropOverlay(const PanelReducerState& p, const QRectF& media) {
    CropOverlayView& overlay = *cropOverlayView_;
    const bool rendered = p.renderedCrop().isApproximatelyEqual(p.effectiveCrop());
    // The wanted crop is ahead of the rendered one, so the display is held still. An existing
    // freeze is kept, not restarted.
    if (!rendered && !cropFreezeView_) freezeCropDisplay();
    // A freeze that keeps the box leaves it as it stands until the freeze ends.
    if (cropFreezeKeepsBox_) return;
    // The frame needs all four: crop mode, the crop zoom applied, no freeze, and a picture that
    // shows the current crop.
    const bool ready = p.isCropping() && isCropZoomed_ && !cropFreezeView_ && rendered;
    const bool active = p.mediaSize().width > 0 && ready && media.width() > 0;
    overlay.isActive = active;
    overlay.setVisible(active);
    overlay.mediaSize = p.mediaSize();
    overlay.mediaRect = {media.x(), media.y(), media.width(), media.height()};
    overlay.showsFineGrid = p.cropDialBaseRect().has_value();
    if (!active) overlay.activeHandle.reset();
    if (overlay.activeHandle) {
        // The handle being dragged keeps its own rectangle.
        const Rect2D own = overlay.crop.rect;
        overlay.crop = p.crop();
        overlay.crop.rect = own;
    } else {
        overlay.crop = p.crop();
    }
    // Built from overlay.crop after the merge above, so it includes a rectangle still being
    // dragged.
    overlay.geometry = p.mediaSize().width > 0 ? std::optional(CropGeometry(overlay.crop, p.mediaSize()))
                                               : std::nullopt;
    overlay.redraw();
}

// An active mask or crop mode takes over dragging, so hold, pinch and pan go off. Double tap goes
// off only while cropping.
void ImageFilterViewController::updateGestures(const PanelReducerState& p) {
    const bool enabled = !p.hasActiveMask() && !p.isCropping();
    longPressEnabled_ = enabled;
    scrollView_->pinchEnabled = enabled;
    scrollView_->panEnabled = enabled;
    scrollView_->doubleTapEnabled = !p.isCropping();
}

// In the split layout the overlay stops where the panel column begins, so
// its tint never lies over the panel.
void ImageFilterViewController::clipMaskOverlayToImageArea() {
    // imageTrailing is an offset from the right edge: with a width of 1200, a trailing of -400 and
    // no left inset, the first 800 pixels stay visible.
    if (lastAppliedLayout_ && lastAppliedLayout_->isSplit) {
        const double visible = lastAppliedLayout_->imageTrailing + width() + sideInsets().left;
        maskOverlayView_->setMask(QRegion(0, 0, std::max(0, static_cast<int>(visible)), height()));
    } else {
        maskOverlayView_->clearMask();
    }
}

// --- Crop zoom ---------------------------------------------------------------

void ImageFilterViewController::applyCropZoom(bool animated) {
    (void)animated; // the zoom is applied at once; the overlay appears with it
    const bool cropping = panel().isCropping();
    // Outside crop mode, with no crop zoom to undo, the user's own zoom is left alone.
    if (!cropping && !isCropZoomed_) return;
    const double w = scrollView_->width();
    const double h = scrollView_->height();
    if (w <= 0 || h <= 0) return;
    const Rect2D fitted = editor_layout::aspectFit(imageAspect(), {0, 0, w, h});
    const double target =
        cropping ? editor_layout::cropZoomScale(fitted.width, fitted.height, {w, h}, topInset(), scrollView_->y())
                 : 1.0;
    // Set before the zoom changes, because updateCropOverlay() reads it during the refresh that
    // follows.
    isCropZoomed_ = cropping;
    // The scale is already right, so no zoom callback can be counted on; the two steps of onZoom
    // are run here by hand.
    if (std::abs(scrollView_->zoomScale() - target) <= 0.001) {
        centreContentInsets();
        updateOverlays();
        return;
    }
    scrollView_->setZoomScale(target);
}

// Splits the spare room evenly on each axis. A viewport of 800 by 600 with content of 800 by 400
// gets 100 above and below, none at the sides, and an offset of (0, -100). Unchanged insets leave
// the scroll position alone.
void ImageFilterViewController::centreContentInsets() {
    const QSizeF content = scrollView_->contentSize();
    const double v = std::max(0.0, (scrollView_->height() - content.height()) / 2);
    const double hz = std::max(0.0, (scrollView_->width() - content.width()) / 2);
    const EdgeInsets wanted{v, hz, v, hz};
    if (scrollView_->contentInset() != wanted) {
        scrollView_->setContentInset(wanted);
        if (v > 0 || hz > 0) scrollView_->setContentOffset({-hz, -v});
    }
}

// --- The ungraded picture ----------------------------------------------------

void ImageFilterViewController::updateOriginalImageForCrop() {
    const CropState crop = panel().crop();
    if (originalImageCrop_ && *originalImageCrop_ == crop) return;
    // Recorded before any work starts: it stops repeat requests for one crop and lets late results
    // for an older crop be recognised and dropped.
    originalImageCrop_ = crop;
    const BitmapImage working = state().image();
    if (crop.isIdentity()) {
        showOriginalPhoto();
        return;
    }
    std::shared_ptr<const PixelBuffer> pixels = panel().originalImage();
    int orientation = exifOrientation(panel().originalImageOrientation());
    // Without the original's pixels the working image stands in, and its own orientation must come
    // with it.
    if (!pixels) {
        pixels = working.pixels;
        orientation = exifOrientation(working.orientation);
    }
    if (!pixels) return;
    const QPointer<ImageFilterViewController> self(this);
    // The job holds the pixels through a shared pointer, so they outlive a change of photo. The
    // view is touched only in the queued call, on the GUI thread.
    options_.background([self, pixels, orientation, crop, working] {
        auto rendered = LutLoader::shared().renderCroppedImage(*pixels, orientation, crop);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, crop, working, rendered = std::move(rendered)]() mutable {
                // Only the newest crop's picture may land.
                if (!self || !self->originalImageCrop_ || !(*self->originalImageCrop_ == crop)) return;
                // A failed render shows the uncropped working image.
                self->originalImageView_->setImage(rendered ? BitmapImage::make(std::move(*rendered)) : working);
            },
            Qt::QueuedConnection);
    });
}

} // namespace tw
