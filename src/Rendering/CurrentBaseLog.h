#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// The log profile of a source's footage; `regular` is footage that needs no conversion.
enum class CurrentBaseLog {
    regular,
    appleLog,
    appleLog2,
    lunaUltra,
    goUltra,
    acePro2,
    dLogM,
    pocket4DLog,
    pocket4DLog2,
    sonySLog2,
    sonySLog3Cine,
};

std::string_view rawValue(CurrentBaseLog log);
// Exact, case-sensitive comparison with the raw values; no trimming, no case folding.
std::optional<CurrentBaseLog> currentBaseLogFromRawValue(std::string_view raw);
// Only `regular` is localised; the camera profiles show their raw value.
std::string title(CurrentBaseLog log);
std::span<const CurrentBaseLog> allCurrentBaseLogs();

} // namespace tw
