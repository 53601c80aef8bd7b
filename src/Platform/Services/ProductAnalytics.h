#pragma once

#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Services/JsonLinesLog.h"
#include "Platform/Services/Logger.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The product-analytics service (events with a type and properties, users
// described by identify calls) of a desktop program that sends nothing
// anywhere: what the service would upload is appended to a local JSON-lines
// file, <Application Support>/Logs/product-analytics.jsonl:
//
//   {"type":"track","eventType":"save_tapped","eventProperties":{..},"timestamp":..}
//   {"type":"identify","userProperties":{"app_language":"en"},"timestamp":..}
//   {"type":"userId","userId":".."|null,"timestamp":..}
//
// A track call without properties has no "eventProperties" member. The API key
// of the configuration is checked but never written anywhere: the log is the
// user's to read, and a key is a credential. The file is made readable by the
// user only, since it holds the install's identifier. Safe to use from any thread.
class ProductAnalytics {
public:
    struct Configuration {
        // 32 lower-case hexadecimal characters; empty when none is configured.
        // A local log uploads nowhere, so it needs none.
        std::string apiKey;
        // The service's own diagnostics below this level are not logged.
        LogLevel logLevel = LogLevel::warning;
    };

    explicit ProductAnalytics(Configuration configuration, JsonLinesLog::Options options = {});

    static std::filesystem::path logFile(const AppPaths& paths);
    static bool isWellFormedAPIKey(std::string_view key);

    bool hasAPIKey() const { return !configuration_.apiKey.empty(); }
    LogLevel logLevel() const { return configuration_.logLevel; }

    void setUserId(std::optional<std::string> userId);
    void track(std::string_view eventType, const std::optional<Json>& eventProperties);
    // One identify call: the user properties to set, an object.
    void identify(Json userProperties);

    std::vector<Json> recentEntries() const { return log_.recentEntries(); }

private:
    void diagnose(LogLevel level, std::string_view line) const;

    Configuration configuration_;
    JsonLinesLog log_;
};

} // namespace tw
