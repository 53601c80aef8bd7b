#pragma once

#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Services/JsonLinesLog.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The app-measurement analytics service (the one that logs named events with
// parameters and keeps user properties) of a desktop program that sends nothing
// anywhere: what the service would queue for upload is appended to a local
// JSON-lines file, <Application Support>/Logs/measurement-analytics.jsonl:
//
//   {"type":"event","name":"save_tapped","parameters":{..},"timestamp":..}
//   {"type":"userProperty","name":"app_language","value":"en"|null,"timestamp":..}
//   {"type":"userId","userId":".."|null,"timestamp":..}
//   {"type":"collection","enabled":true,"timestamp":..}
//
// An event logged without parameters has no "parameters" member. While
// collection is off, events and user properties are dropped, as the service
// drops them; collection starts on, the service's own default. The file is
// made readable by the user only, since it holds the install's identifier.
// Safe to use from any thread.
class MeasurementAnalytics {
public:
    explicit MeasurementAnalytics(JsonLinesLog::Options options = {});

    // Writes nowhere until configureShared() is called; the app does that at
    // launch with its AppPaths.
    static MeasurementAnalytics& shared();
    static void configureShared(const AppPaths& paths);
    static std::filesystem::path logFile(const AppPaths& paths);

    void setFile(std::optional<std::filesystem::path> file);

    void setAnalyticsCollectionEnabled(bool enabled);
    bool isAnalyticsCollectionEnabled() const;
    void setUserID(std::optional<std::string> userID);
    void logEvent(std::string_view name, const std::optional<Json>& parameters);
    // An absent value clears the property.
    void setUserProperty(const std::optional<std::string>& value, std::string_view name);

    std::vector<Json> recentEntries() const { return log_.recentEntries(); }

private:
    mutable std::mutex mutex_;
    bool collectionEnabled_ = true;
    JsonLinesLog log_;
};

} // namespace tw
