/*
 * Maps each strength to fixed crop and search figures through two switches.
 */
#include "Stabilization/StabilizationStrengthLimits.h"

namespace tw {

double cropCap(StabilizationStrength strength) {
    switch (strength) {
    case StabilizationStrength::off: return 1.0;
    case StabilizationStrength::minimal: return 1.06;
    case StabilizationStrength::recommended: return 1.18;
    case StabilizationStrength::maximum: return 1.25;
    }
    // Reached only by a value outside the four cases, which then gets no zoom, like off.
    return 1.0;
}

std::optional<StabilizationSearchLimits> searchLimits(StabilizationStrength strength) {
    switch (strength) {
    case StabilizationStrength::off: return std::nullopt;
    case StabilizationStrength::minimal: return StabilizationSearchLimits{0, 1.06};
    // This limit is tighter than the 1.18 that cropCap gives the same strength; for minimal and
    // maximum the two figures agree.
    case StabilizationStrength::recommended: return StabilizationSearchLimits{2, 1.08};
    case StabilizationStrength::maximum: return StabilizationSearchLimits{4, 1.25};
    }
    return std::nullopt;
}

} // namespace tw
