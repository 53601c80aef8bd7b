#pragma once

#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonFwd.h"
#include "Platform/Services/JsonLinesLog.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The crash reporter of a desktop program that sends nothing anywhere: every
// report is one JSON object on its own line of a local file
// (<Application Support>/Logs/crash-reports.jsonl), appended as it happens:
//
//   {"type":"error","domain":..,"code":..,"message":..,"userInfo":{..},
//    "customValues":{..},"timestamp":<ms since 1970>}
//   {"type":"log","message":"..","timestamp":..}
//   {"type":"customValue","key":"..","value":..,"timestamp":..}
//
// Errors carry the custom values set so far, as a crash report would. The
// most recent entries are also kept in memory (recentEntries) for tests and
// for a diagnostics screen. Safe to use from any thread.
class CrashReporter {
public:
    using Clock = JsonLinesLog::Clock;
    using UserInfo = std::map<std::string, std::string>;

    static constexpr std::size_t recentEntryLimit = 500;

    // No file: entries are kept in memory only.
    explicit CrashReporter(std::optional<std::filesystem::path> file = std::nullopt, Clock clock = Date::now);
    ~CrashReporter();

    // Writes nowhere until configureShared() is called; the app does that at
    // launch with its AppPaths.
    static CrashReporter& shared();
    static void configureShared(const AppPaths& paths);
    static std::filesystem::path reportFile(const AppPaths& paths);

    void setFile(std::optional<std::filesystem::path> file);

    // A non-fatal error: "domain" and "code" identify it, userInfo entries
    // (such as "operation") say where it happened.
    void recordError(std::string_view domain, std::int64_t code, std::string_view message,
                     const UserInfo& userInfo = {});
    void setCustomValue(std::string_view key, Json value);
    void log(std::string_view line);

    std::vector<Json> recentEntries() const;

private:
    void append(Json entry);

    std::mutex mutex_; // orders custom values with the errors that carry them
    // Behind a pointer so that the files that hold a reporter need not see the JSON library.
    struct CustomValues;
    std::unique_ptr<CustomValues> customValues_;
    JsonLinesLog log_;
};

} // namespace tw
