// The crop values of the panel and the mask overlays drawn over the crop.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include <cmath>

namespace tw {

namespace {

bool hasArea(Size2D size) { return size.width > 0 && size.height > 0; }

// Width over height of the picture a crop gives, sides exchanged on odd turns.
std::optional<double> croppedRatio(const CropGeometry& geometry, const Rect2D& rect, std::int64_t quarterTurns) {
    const double w = std::abs(rect.width) * geometry.w;
    const double h = std::abs(rect.height) * geometry.h;
    const double ratio = (quarterTurns & 1) == 0 ? w / h : h / w;
    // A degenerate rectangle from a document has no ratio to lay out by.
    if (!std::isfinite(ratio) || !(ratio > 0)) return std::nullopt;
    return ratio;
}

} // namespace

CropState PanelReducerState::effectiveCrop() const {
    if (!isCropping()) return crop();
    CropState whole = crop();
    whole.rect = Rect2D{0, 0, 1, 1};
    return whole;
}

std::optional<double> PanelReducerState::renderedCropAspectRatio() const {
    const CropState& shown = renderedCrop();
    if (shown.isIdentity()) return std::nullopt;
    const Size2D media = mediaSize();
    if (!hasArea(media)) return std::nullopt;
    return croppedRatio(CropGeometry(shown, media), shown.rect, shown.quarterTurns);
}

std::optional<double> PanelReducerState::effectiveCropAspectRatio() const {
    const CropState shown = effectiveCrop();
    if (shown.isIdentity()) return std::nullopt;
    const auto geometry = effectiveCropTransform();
    if (!geometry) return std::nullopt;
    return croppedRatio(*geometry, shown.rect, shown.quarterTurns);
}

bool PanelReducerState::hasActiveMask() const { return activeMaskID().has_value(); }

std::optional<Mask> PanelReducerState::maskInCropSpace() const {
    auto mask = activeMask();
    if (!mask) return std::nullopt;
    if (effectiveCrop().isIdentity()) return mask;
    const auto geometry = effectiveCropTransform();
    if (!geometry) return mask;
    return geometry->mapMask(*mask, true);
}

bool PanelReducerState::isMaskOverlayVisible() const {
    if (const auto mask = activeMask(); mask && !mask->isEnabled) return false;
    if (renderedPeekMaskID()) return false;
    if (isMaskShapingSelected()) return true;
    if (isSliderEditing()) return false;
    return !isMaskOverlayDismissed();
}

std::optional<CropGeometry> PanelReducerState::cropTransform() const {
    const Size2D media = mediaSize();
    if (!hasArea(media)) return std::nullopt;
    return CropGeometry(crop(), media);
}

std::optional<CropGeometry> PanelReducerState::effectiveCropTransform() const {
    const Size2D media = mediaSize();
    if (!hasArea(media)) return std::nullopt;
    return CropGeometry(effectiveCrop(), media);
}

float PanelReducerState::cropMaskScale() const {
    if (effectiveCrop().isIdentity()) return 1.0f;
    const auto geometry = effectiveCropTransform();
    if (!geometry) return 1.0f;
    // A frame-sized probe carried back to the source shows how much the crop magnifies.
    Mask probe(MaskShape::rectangle);
    probe.setGeometry(MaskGeometry{.centre = {0.5f, 0.5f}, .halfSize = {1.0f, 1.0f}, .rotation = 0.0f,
                                   .shape = MaskShape::rectangle});
    probe.feather = 0.0f;
    const Mask mapped = geometry->mapMaskToSource(probe);
    const auto shape = mapped.geometry();
    if (!shape || !(shape->halfSize[0] > 0.0f)) return 1.0f;
    return 1.0f / shape->halfSize[0];
}

std::vector<Float2> warpedPoints(const std::vector<Float2>& points, const CropGeometry& geometry) {
    const Matrix3x3 matrix = geometry.warpMatrix();
    std::vector<Float2> warped;
    warped.reserve(points.size());
    for (const Float2& p : points) {
        const Point2D q = matrix.apply({static_cast<double>(p[0]), static_cast<double>(p[1])});
        warped.push_back({static_cast<float>(q.x), static_cast<float>(q.y)});
    }
    return warped;
}

} // namespace tw
