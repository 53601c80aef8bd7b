#include "Platform/Services/ProductAnalytics.h"

#include "Platform/Foundation/Json.h"

#include <algorithm>

namespace tw {

ProductAnalytics::ProductAnalytics(Configuration configuration, JsonLinesLog::Options options)
    : configuration_(std::move(configuration)), log_("ProductAnalytics", userOnlyLogOptions(std::move(options))) {
    if (!configuration_.apiKey.empty() && !isWellFormedAPIKey(configuration_.apiKey)) {
        // Named by its shape only: the key itself is never printed.
        diagnose(LogLevel::warning, "ProductAnalytics: the configured API key is not 32 lower-case hexadecimal "
                                    "characters; it is ignored");
        configuration_.apiKey.clear();
    }
}

std::filesystem::path ProductAnalytics::logFile(const AppPaths& paths) {
    return paths.logsFolder() / "product-analytics.jsonl";
}

bool ProductAnalytics::isWellFormedAPIKey(std::string_view key) {
    return key.size() == 32 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void ProductAnalytics::diagnose(LogLevel level, std::string_view line) const {
    if (level >= configuration_.logLevel) Logger::shared().log(level, line);
}

void ProductAnalytics::setUserId(std::optional<std::string> userId) {
    log_.append(Json{{"type", "userId"}, {"userId", userId ? Json(*userId) : Json(nullptr)}});
}

void ProductAnalytics::track(std::string_view eventType, const std::optional<Json>& eventProperties) {
    Json entry{{"type", "track"}, {"eventType", std::string(eventType)}};
    if (eventProperties) entry["eventProperties"] = *eventProperties;
    log_.append(std::move(entry));
    diagnose(LogLevel::debug, "ProductAnalytics: tracked " + std::string(eventType));
}

void ProductAnalytics::identify(Json userProperties) {
    if (!userProperties.is_object()) {
        diagnose(LogLevel::warning, "ProductAnalytics: identify needs an object of user properties; dropped");
        return;
    }
    log_.append(Json{{"type", "identify"}, {"userProperties", std::move(userProperties)}});
}

} // namespace tw
