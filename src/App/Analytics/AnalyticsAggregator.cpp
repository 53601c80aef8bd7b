#include "App/Analytics/AnalyticsAggregator.h"

#include "App/Analytics/AmplitudeClient.h"
#include "App/Analytics/FirebaseAnalyticClient.h"
#include "Platform/Foundation/Json.h"

namespace tw {

void AnalyticsAggregator::configure(const std::optional<std::string>& userId) const {
    if (!userId) return;
    for (const auto& [type, service] : services) service->configure(*userId);
}

void AnalyticsAggregator::report(std::string_view eventName, const std::optional<Json>& parameters,
                                 const std::vector<AnalyticsServiceType>& to) const {
    for (const AnalyticsServiceType type : to) {
        if (const auto found = services.find(type); found != services.end()) found->second->logEvent(eventName, parameters);
    }
}

void AnalyticsAggregator::setUserProperty(AnalyticsUserProperty property, const std::optional<std::string>& value) const {
    for (const auto& [type, service] : services) service->setUserProperty(property, value);
}

void AnalyticsAggregator::setUserId(std::string_view userId) const {
    for (const auto& [type, service] : services) service->setUserId(userId);
}

AnalyticsAggregator AnalyticsAggregator::liveValue() {
    static const AnalyticsAggregator live{{
        {AnalyticsServiceType::firebase, std::make_shared<FirebaseAnalyticClient>()},
        {AnalyticsServiceType::amplitude, std::make_shared<AmplitudeClient>()},
    }};
    return live;
}

} // namespace tw
