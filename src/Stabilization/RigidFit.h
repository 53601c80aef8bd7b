#pragma once

#include "Stabilization/FrameMotion.h"

#include <array>
#include <cstddef>
#include <span>

namespace tw {

using Point2 = std::array<double, 2>;

// The least-squares rotation and shift taking `from` onto `to` over the given
// indices: to ≈ R(dAngle)·from + (dx, dy), in the points' own units. Fewer
// than two indices give no motion (all zero).
FrameMotion rigidFit(std::span<const Point2> from, std::span<const Point2> to, std::span<const std::size_t> indices);

} // namespace tw
