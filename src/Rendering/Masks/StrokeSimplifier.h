#pragma once

#include "Platform/Image/ImageTypes.h"

#include <span>
#include <vector>

namespace tw {

// Ramer-Douglas-Peucker reduction (distance to the segment, squared, strictly
// above tolerance² keeps a point), then a uniform thinning to `maxPoints` taken
// at indices floor((n / maxPoints) · i) in 32-bit floats; the last point is not
// forced in. Fewer than 3 points come back unchanged.
std::vector<Float2> simplifyStroke(std::span<const Float2> points, int maxPoints, float tolerance);

} // namespace tw
