#include "App/Analytics/FirebaseAnalyticClient.h"

#include "Platform/Foundation/Json.h"

#include <algorithm>
#include <string>

namespace tw {

void FirebaseAnalyticClient::configure(std::string_view userId) {
    analytics->setAnalyticsCollectionEnabled(true);
    analytics->setUserID(std::string(userId));
}

void FirebaseAnalyticClient::logEvent(std::string_view name, const std::optional<Json>& parameters) {
    analytics->logEvent(name, parameters);
}

void FirebaseAnalyticClient::setUserProperty(AnalyticsUserProperty property, const std::optional<std::string>& value) {
    analytics->setUserProperty(value, propertyName(property));
}

void FirebaseAnalyticClient::setUserId(std::string_view userId) { analytics->setUserID(std::string(userId)); }

std::string_view FirebaseAnalyticClient::propertyName(AnalyticsUserProperty property) const {
    // The keys are ASCII, so characters and bytes agree.
    const auto length = static_cast<std::size_t>(std::max(maxPropertyNameLength, 0));
    return key(property).substr(0, length);
}

} // namespace tw
