/*
 * Creates and edits masks whose source is either a shape geometry or a list of brush strokes.
 * Accessors test which alternative is held, and calls meant for the other kind do nothing or
 * return an empty result. Edits to strokes also draw a new random revision. Labels are handed out
 * separately, over a whole list of masks.
 */
#include "Rendering/Masks/Mask.h"

#include "Rendering/Masks/StrokeSimplifier.h"

#include <algorithm>
#include <random>

namespace tw {

Mask::Mask(MaskShape shape)
    : source(MaskGeometry::defaultGeometry(shape)), feather(shape == MaskShape::linear ? 0.2f : 0.06f) {}

Mask Mask::newBrush() {
    Mask mask;
    mask.source = BrushStrokes{};
    mask.feather = 0.03f;
    return mask;
}

Mask Mask::duplicated() const {
    Mask copy = *this;
    copy.id = UUID::random();
    // Label 0 marks the copy as unnumbered, so assignMissingMaskLabels can give it a number of its
    // own.
    copy.label = 0;
    copy.brushRevision = 0;
    copy.feather = std::max(feather, 0.0f);
    return copy;
}

std::optional<MaskGeometry> Mask::geometry() const {
    if (const auto* shape = std::get_if<MaskGeometry>(&source)) return *shape;
    return std::nullopt;
}

void Mask::setGeometry(const std::optional<MaskGeometry>& newGeometry) {
    if (!newGeometry) return;
    if (auto* shape = std::get_if<MaskGeometry>(&source)) *shape = *newGeometry;
}

bool Mask::isBrush() const { return std::holds_alternative<BrushStrokes>(source); }

const BrushStrokes* Mask::strokes() const { return std::get_if<BrushStrokes>(&source); }

std::optional<float> Mask::brushWidth() const {
    const BrushStrokes* list = strokes();
    if (!list || list->empty()) return std::nullopt;
    return list->front().width;
}

void Mask::addStroke(std::span<const Float2> points, bool isEraser, float width, float aspect) {
    auto* list = std::get_if<BrushStrokes>(&source);
    if (!list || points.empty()) return;
    std::vector<Float2> stored;
    stored.reserve(points.size());
    // With aspect 1.5, x = 0.4 is stored as 0.6, putting both axes in picture heights, the unit of
    // the width.
    for (const Float2& p : points) stored.push_back({p[0] * aspect, p[1]});
    // The simplifier's last argument grows with the brush: width 0.1 gives 0.005, and widths below
    // 0.04 stay at 0.002.
    list->push_back({simplifyStroke(stored, 400, std::max(width * 0.05f, 0.002f)), width, isEraser});
    brushRevision = randomBrushRevision();
}

void Mask::setBrushWidth(float width) {
    auto* list = std::get_if<BrushStrokes>(&source);
    if (!list) return;
    for (BrushStroke& stroke : *list) stroke.width = width;
    brushRevision = randomBrushRevision();
}

std::int64_t nextMaskLabel(std::span<const Mask> masks) {
    if (masks.empty()) return 1;
    std::int64_t largest = masks.front().label;
    for (const Mask& mask : masks) largest = std::max(largest, mask.label);
    return largest + 1;
}

std::vector<Mask> assignMissingMaskLabels(std::vector<Mask> masks) {
    // Taken once, before any label changes: labels 3, 0, 0 become 3, 4, 5.
    std::int64_t next = nextMaskLabel(masks);
    for (Mask& mask : masks)
        if (mask.label == 0) mask.label = next++;
    return masks;
}

std::uint64_t randomBrushRevision() {
    thread_local std::random_device device;
    // Two draws fill the high and low 32 bits; each thread has its own device, so calls need no
    // lock.
    return (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(device());
}

} // namespace tw
