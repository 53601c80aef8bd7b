#pragma once

#include "Platform/Image/Image.h"

#include <span>

namespace tw::filters {

// Core Image's colour curves ("CIColorCurves"). `curvesData` holds n >= 2
// entries of (red, green, blue) output levels, interleaved (3n floats; the
// program passes 3 x 256). Each channel is looked up in its own table over
// `domain` = (low, high), in `colorSpace`:
//
//   v = the channel in colorSpace (from the working space; linear for extended linear sRGB)
//   t = clamp((v - low) / (high - low), 0, 1) * (n - 1)     a NaN channel reads as t = 0
//   out = table[floor t] + (t - floor t) * (table[floor t + 1] - table[floor t])
//
// then back to the working space; alpha is kept. Values outside the domain take
// the end entries, as Core Image clamps to the curve's domain.
//
// Params "inputCurvesDomain" (float2) and "inputCurvesCount" (int32, n) for
// inspection; the table rides in the node's payload, copied once when the node is
// built. A table that is not a whole number of entries (or has fewer than two), a
// domain that is not finite or has no width yields a null image: the filter
// cannot be made, and callers keep their input.
Image colorCurves(const Image& input, std::span<const float> curvesData, Float2 domain, ColorSpace colorSpace);

} // namespace tw::filters
