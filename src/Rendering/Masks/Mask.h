#pragma once

#include "Platform/Foundation/UUID.h"
#include "Rendering/Masks/LocalAdjustments.h"
#include "Rendering/Masks/MaskSource.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tw {

// One local mask: a region (shape or brush strokes) with its own adjustments.
// Lengths are in units of the picture height, positions normalised.
struct Mask {
    UUID id = UUID::random();
    MaskSource source = MaskGeometry::defaultGeometry(MaskShape::rectangle);
    float feather = 0.06f; // soft-edge width; the renderers use at most 0.7
    bool invert = false;
    LocalAdjustments adjustments;
    std::int64_t label = 0; // display number; 0 until numbered
    bool isEnabled = true;
    // A fresh random value whenever the strokes change; never stored, so a mask
    // read from a document has 0 here. Caches must not rely on it (see BrushRasterCache).
    std::uint64_t brushRevision = 0;

    explicit Mask(MaskShape shape);
    static Mask newBrush();

    // A copy with a new id, label 0 and revision 0; a negative feather becomes 0.
    Mask duplicated() const;

    std::optional<MaskGeometry> geometry() const;
    // Replaces a shape mask's geometry; brush masks and an absent value are left alone.
    void setGeometry(const std::optional<MaskGeometry>& geometry);
    bool isBrush() const;
    const BrushStrokes* strokes() const;
    // The first stroke's width; absent for shapes and unpainted brushes.
    std::optional<float> brushWidth() const;

    // Appends a stroke given in normalised positions, stored as (x * aspect, y) and
    // simplified to at most 400 points. Shape masks and empty lists are left alone.
    void addStroke(std::span<const Float2> points, bool isEraser, float width, float aspect);
    // Sets every stroke's width; a brush mask always gets a new revision.
    void setBrushWidth(float width);

    friend bool operator==(const Mask&, const Mask&) = default;

private:
    Mask() = default;
};

// The largest label plus one; 1 for an empty list.
std::int64_t nextMaskLabel(std::span<const Mask> masks);
// Numbers the masks whose label is 0, in list order, after the largest label.
std::vector<Mask> assignMissingMaskLabels(std::vector<Mask> masks);

// A fresh random 64-bit value from the system's secure source.
std::uint64_t randomBrushRevision();

} // namespace tw
