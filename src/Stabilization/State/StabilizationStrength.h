#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tw {

enum class StabilizationStrength { off, minimal, recommended, maximum };

// "off", "minimal", "recommended", "maximum": the stored form.
std::string_view rawValue(StabilizationStrength strength);
// Exact, case-sensitive.
std::optional<StabilizationStrength> stabilizationStrengthFromRawValue(std::string_view raw);
// Declaration order.
std::span<const StabilizationStrength> allStabilizationStrengths();

} // namespace tw
