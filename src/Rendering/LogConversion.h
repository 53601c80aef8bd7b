#pragma once

#include "Rendering/CurrentBaseLog.h"

#include <optional>
#include <span>
#include <string_view>

namespace tw {

// One built-in camera-log conversion: the bundle resource (top level, ".cube")
// and the library cache key. The three naming schemes differ and each is exact.
struct LogConversion {
    CurrentBaseLog log;
    std::string_view resourceName;
    std::string_view cacheKey;
};

// The ten conversions in launch order: the order they are loaded, awaited,
// cached and installed ("appleLog", "D-LogM", "appleLog2", ...).
std::span<const LogConversion> logConversions();
// None for `regular`.
std::optional<LogConversion> logConversion(CurrentBaseLog log);
bool isConversionCacheKey(std::string_view key);

} // namespace tw
