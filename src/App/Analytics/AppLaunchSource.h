#pragma once

#include <string_view>

namespace tw {

enum class AppLaunchSource { cold, hot };

constexpr std::string_view rawValue(AppLaunchSource source) {
    return source == AppLaunchSource::cold ? "cold_start" : "hot_start";
}

} // namespace tw
