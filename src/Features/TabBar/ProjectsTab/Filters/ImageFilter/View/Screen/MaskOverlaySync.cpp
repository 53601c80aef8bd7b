#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlaySync.h"

#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/View/Screen/MaskOverlayView.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMaskCases.h"

#include <utility>

namespace tw {

namespace {

std::optional<UUID> maskID(const std::optional<Mask>& mask) {
    return mask ? std::optional<UUID>(mask->id) : std::nullopt;
}

} // namespace

void syncMaskOverlay(MaskOverlayView& overlay, const PanelReducerState& p, const QRectF& media,
                     std::vector<QRectF> occluded) {
    const std::optional<Mask> mask = p.maskInCropSpace();
    const bool painting = p.isMaskShapingSelected() && p.activeMask() &&
                          std::holds_alternative<BrushStrokes>(p.activeMask()->source);
    overlay.mediaRect = media;
    overlay.brushWidth = brushStrokeWidth(p.brushSize());
    overlay.brushSubtracts = p.isBrushSubtracting();
    overlay.showRegion = p.isMaskRegionVisible();
    overlay.overlayVisible = p.isMaskOverlayVisible();
    overlay.occludedRects = std::move(occluded);
    if (painting != overlay.isPainting) {
        // A stroke half drawn under the other mode is dropped.
        overlay.isPainting = painting;
        overlay.stroke.clear();
    }
    if (maskID(mask) != maskID(overlay.activeMask)) overlay.cancelPeek();
    const Size2D viewSize{media.width(), media.height()};
    if (mask) {
        if (const auto* shape = std::get_if<MaskGeometry>(&mask->source)) {
            const bool sameMask = overlay.controller && overlay.activeMask && overlay.activeMask->id == mask->id;
            if (!sameMask) {
                overlay.controller.emplace(*shape, mask->feather, viewSize);
            } else {
                overlay.controller->viewSize = viewSize;
                // A running drag owns the shape; state echoes must not pull it back.
                if (overlay.controller->isIdle()) {
                    overlay.controller->geometry = *shape;
                    overlay.controller->feather = mask->feather;
                }
            }
            overlay.controller->visibleRect = Rect2D{-media.x(), -media.y(), double(overlay.width()),
                                                     double(overlay.height())};
        } else {
            overlay.controller.reset();
        }
        overlay.activeMask = mask;
    } else {
        overlay.activeMask.reset();
        overlay.controller.reset();
    }
    overlay.setVisible(mask.has_value());
    overlay.update();
}

void connectMaskOverlay(MaskOverlayView& overlay, std::function<void(PanelReducerAction)> send) {
    namespace pa = PanelActions;
    overlay.onGeometryChanged = [send](UUID id, MaskGeometry geometry, float feather) {
        send(pa::maskGeometryChanged{id, geometry, feather});
    };
    overlay.onEditingChanged = [send](bool editing) { send(pa::sliderFilterIntensityChanged{editing}); };
    overlay.onStrokeDrawn = [send](std::vector<Float2> points, float aspect) {
        send(pa::addBrushStroke{std::move(points), aspect});
    };
    overlay.onPeekChanged = [send](bool peeking) { send(pa::peekActiveMask{peeking}); };
}

} // namespace tw
