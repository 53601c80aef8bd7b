/*
 * Maps strengths to their stored text and back; reading compares against rawValue, so both
 * directions share one set of spellings.
 */
#include "Stabilization/State/StabilizationStrength.h"

#include <array>

namespace tw {

namespace {

// Listed by hand in declaration order. A strength left out here could be written but not read
// back.
constexpr std::array kAll{StabilizationStrength::off, StabilizationStrength::minimal,
                          StabilizationStrength::recommended, StabilizationStrength::maximum};

} // namespace

std::string_view rawValue(StabilizationStrength strength) {
    switch (strength) {
    case StabilizationStrength::off: return "off";
    case StabilizationStrength::minimal: return "minimal";
    case StabilizationStrength::recommended: return "recommended";
    case StabilizationStrength::maximum: return "maximum";
    }
    // Reached only by a value outside the four enumerators, such as a cast integer.
    return "off";
}

std::optional<StabilizationStrength> stabilizationStrengthFromRawValue(std::string_view raw) {
    for (StabilizationStrength strength : kAll)
        if (rawValue(strength) == raw) return strength;
    return std::nullopt;
}

std::span<const StabilizationStrength> allStabilizationStrengths() { return kAll; }

} // namespace tw
