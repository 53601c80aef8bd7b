#pragma once

#include "Rendering/Masks/BrushStroke.h"
#include "Rendering/Masks/MaskGeometry.h"

#include <variant>
#include <vector>

namespace tw {

// What a mask selects: a parametric shape, or brush strokes in painting order
// (an empty list is a brush mask nobody has painted yet).
using BrushStrokes = std::vector<BrushStroke>;
using MaskSource = std::variant<MaskGeometry, BrushStrokes>;

} // namespace tw
