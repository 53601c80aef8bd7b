#include "Platform/Services/MeasurementAnalytics.h"

#include "Platform/Foundation/Json.h"

namespace tw {

namespace {

Json optionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

} // namespace

MeasurementAnalytics::MeasurementAnalytics(JsonLinesLog::Options options)
    : log_("MeasurementAnalytics", userOnlyLogOptions(std::move(options))) {}

MeasurementAnalytics& MeasurementAnalytics::shared() {
    static MeasurementAnalytics instance;
    return instance;
}

void MeasurementAnalytics::configureShared(const AppPaths& paths) { shared().setFile(logFile(paths)); }

std::filesystem::path MeasurementAnalytics::logFile(const AppPaths& paths) {
    return paths.logsFolder() / "measurement-analytics.jsonl";
}

void MeasurementAnalytics::setFile(std::optional<std::filesystem::path> file) { log_.setFile(std::move(file)); }

void MeasurementAnalytics::setAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
    log_.append(Json{{"type", "collection"}, {"enabled", enabled}});
}

bool MeasurementAnalytics::isAnalyticsCollectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collectionEnabled_;
}

void MeasurementAnalytics::setUserID(std::optional<std::string> userID) {
    log_.append(Json{{"type", "userId"}, {"userId", optionalText(userID)}});
}

void MeasurementAnalytics::logEvent(std::string_view name, const std::optional<Json>& parameters) {
    std::lock_guard lock(mutex_);
    if (!collectionEnabled_) return;
    Json entry{{"type", "event"}, {"name", std::string(name)}};
    if (parameters) entry["parameters"] = *parameters;
    log_.append(std::move(entry));
}

void MeasurementAnalytics::setUserProperty(const std::optional<std::string>& value, std::string_view name) {
    std::lock_guard lock(mutex_);
    if (!collectionEnabled_) return;
    log_.append(Json{{"type", "userProperty"}, {"name", std::string(name)}, {"value", optionalText(value)}});
}

} // namespace tw
