#pragma once

#include "Stabilization/State/StabilizationStrength.h"

#include <optional>

namespace tw {

// The largest crop scale a strength may zoom in by: 1.0, 1.06, 1.18, 1.25.
double cropCap(StabilizationStrength strength);

// How far the plan builder may smooth past the base level at a strength, and
// the crop scale a smoother level must stay within to be accepted.
struct StabilizationSearchLimits {
    int topLevel = 0;
    double scaleLimit = 1;
};

// Off searches nothing; minimal stays at the base level (0, 1.06);
// recommended (2, 1.08); maximum (4, 1.25).
std::optional<StabilizationSearchLimits> searchLimits(StabilizationStrength strength);

} // namespace tw
