/*
 * Holds the fixed table of built-in log conversions and searches it by base log or by cache key.
 */
#include "Rendering/LogConversion.h"

#include <array>

namespace tw {

namespace {

// The row order is what logConversions() hands out. Keep the 10 in step with the rows: too small
// does not compile, too large adds blank rows that the searches would also visit.
constexpr std::array<LogConversion, 10> kConversions{{
    {CurrentBaseLog::appleLog, "AppleLog", "appleLog"},
    {CurrentBaseLog::dLogM, "D-LogM", "D-LogM"},
    {CurrentBaseLog::appleLog2, "AppleLog2", "appleLog2"},
    {CurrentBaseLog::lunaUltra, "Luna_Ultra_I-Log", "lunaLog"},
    {CurrentBaseLog::goUltra, "GO Ultra_I-Log", "goUltraLog"},
    {CurrentBaseLog::acePro2, "AcePro2_I-Log", "acePro2Log"},
    {CurrentBaseLog::pocket4DLog, "DJI OSMO Pocket 4 D-Log to Rec.709", "pocket4DLog"},
    {CurrentBaseLog::pocket4DLog2, "DJI OSMO Pocket 4P D-Log2 to Rec.709", "pocket4DLog2"},
    {CurrentBaseLog::sonySLog2, "Sony S-Log2 to Rec709", "sonySLog2"},
    {CurrentBaseLog::sonySLog3Cine, "Sony S-Log3 Cine to Rec709", "sonySLog3Cine"},
}};

} // namespace

std::span<const LogConversion> logConversions() { return kConversions; }

std::optional<LogConversion> logConversion(CurrentBaseLog log) {
    for (const LogConversion& c : kConversions) {
        if (c.log == log) return c;
    }
    return std::nullopt;
}

// The match is exact and case-sensitive: "appleLog" is a cache key, the resource name "AppleLog"
// is not.
bool isConversionCacheKey(std::string_view key) {
    for (const LogConversion& c : kConversions) {
        if (c.cacheKey == key) return true;
    }
    return false;
}

} // namespace tw
