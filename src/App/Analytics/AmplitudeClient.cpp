#include "App/Analytics/AmplitudeClient.h"

#include "Platform/Foundation/Json.h"

#include <string>

namespace tw {

std::shared_ptr<ProductAnalytics> AmplitudeClient::sharedInstance() {
    static const std::shared_ptr<ProductAnalytics> instance = std::make_shared<ProductAnalytics>(
        ProductAnalytics::Configuration{.apiKey = {}, .logLevel = LogLevel::warning},
        JsonLinesLog::Options{.file = ProductAnalytics::logFile(AppPaths::shared())});
    return instance;
}

void AmplitudeClient::configure(std::string_view userId) { amplitude->setUserId(std::string(userId)); }

void AmplitudeClient::logEvent(std::string_view name, const std::optional<Json>& parameters) {
    amplitude->track(name, parameters);
}

void AmplitudeClient::setUserProperty(AnalyticsUserProperty property, const std::optional<std::string>& value) {
    amplitude->identify(Json{{std::string(key(property)), value ? *value : std::string(undefinedValue)}});
}

void AmplitudeClient::setUserId(std::string_view userId) { amplitude->setUserId(std::string(userId)); }

} // namespace tw
