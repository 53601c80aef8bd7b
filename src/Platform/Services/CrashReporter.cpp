#include "Platform/Services/CrashReporter.h"

#include "Platform/Foundation/Json.h"

namespace tw {

struct CrashReporter::CustomValues {
    Json object = Json::object();
};

CrashReporter::CrashReporter(std::optional<std::filesystem::path> file, Clock clock)
    : customValues_(std::make_unique<CustomValues>()),
      log_("CrashReporter", {.file = std::move(file), .clock = std::move(clock), .recentEntryLimit = recentEntryLimit}) {}

CrashReporter::~CrashReporter() = default;

CrashReporter& CrashReporter::shared() {
    static CrashReporter instance;
    return instance;
}

std::filesystem::path CrashReporter::reportFile(const AppPaths& paths) {
    return paths.logsFolder() / "crash-reports.jsonl";
}

void CrashReporter::configureShared(const AppPaths& paths) { shared().setFile(reportFile(paths)); }

void CrashReporter::setFile(std::optional<std::filesystem::path> file) { log_.setFile(std::move(file)); }

void CrashReporter::recordError(std::string_view domain, std::int64_t code, std::string_view message,
                                const UserInfo& userInfo) {
    Json entry = {{"type", "error"},
                  {"domain", std::string(domain)},
                  {"code", code},
                  {"message", std::string(message)},
                  {"userInfo", Json(userInfo)}};
    append(std::move(entry));
}

void CrashReporter::setCustomValue(std::string_view key, Json value) {
    {
        std::lock_guard lock(mutex_);
        customValues_->object[std::string(key)] = value;
    }
    append(Json{{"type", "customValue"}, {"key", std::string(key)}, {"value", std::move(value)}});
}

void CrashReporter::log(std::string_view line) { append(Json{{"type", "log"}, {"message", std::string(line)}}); }

void CrashReporter::append(Json entry) {
    std::lock_guard lock(mutex_);
    if (entry["type"] == "error") entry["customValues"] = customValues_->object;
    log_.append(std::move(entry));
}

std::vector<Json> CrashReporter::recentEntries() const { return log_.recentEntries(); }

} // namespace tw
