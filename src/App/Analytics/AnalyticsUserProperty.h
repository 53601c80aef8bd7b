#pragma once

#include <array>
#include <string_view>

namespace tw {

enum class AnalyticsUserProperty { idfaStatus, notificationStatus, environment, appLanguage };

inline constexpr std::array<AnalyticsUserProperty, 4> allAnalyticsUserProperties{
    AnalyticsUserProperty::idfaStatus, AnalyticsUserProperty::notificationStatus, AnalyticsUserProperty::environment,
    AnalyticsUserProperty::appLanguage};

// The name the services know the property by: "idfa_status", "app_language", ...
constexpr std::string_view key(AnalyticsUserProperty property) {
    switch (property) {
    case AnalyticsUserProperty::idfaStatus: return "idfa_status";
    case AnalyticsUserProperty::notificationStatus: return "notification_status";
    case AnalyticsUserProperty::environment: return "environment";
    case AnalyticsUserProperty::appLanguage: return "app_language";
    }
    return "";
}

} // namespace tw
