#include "Platform/Services/CrashReporter.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/JsonWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tw {

namespace {

// One write(2) per line on an O_APPEND descriptor, so lines from several
// processes never interleave.
bool appendLine(const std::filesystem::path& file, const std::string& line, std::string& failure) {
    if (auto made = createDirectories(file.parent_path()); !made) {
        failure = made.error().message;
        return false;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = FileError::fromErrno(errno, "append to", file).message;
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failure = FileError::fromErrno(errno, "append to", file).message;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && ok) {
        failure = FileError::fromErrno(errno, "append to", file).message;
        ok = false;
    }
    return ok;
}

} // namespace

CrashReporter::CrashReporter(std::optional<std::filesystem::path> file, Clock clock)
    : clock_(std::move(clock)), file_(std::move(file)) {}

CrashReporter& CrashReporter::shared() {
    static CrashReporter instance;
    return instance;
}

std::filesystem::path CrashReporter::reportFile(const AppPaths& paths) {
    return paths.logsFolder() / "crash-reports.jsonl";
}

void CrashReporter::configureShared(const AppPaths& paths) { shared().setFile(reportFile(paths)); }

void CrashReporter::setFile(std::optional<std::filesystem::path> file) {
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
    reportedWriteFailure_ = false;
}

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
        customValues_[std::string(key)] = value;
    }
    append(Json{{"type", "customValue"}, {"key", std::string(key)}, {"value", std::move(value)}});
}

void CrashReporter::log(std::string_view line) { append(Json{{"type", "log"}, {"message", std::string(line)}}); }

void CrashReporter::append(Json entry) {
    entry["timestamp"] = json::fromDateMillisecondsSince1970(clock_());
    std::lock_guard lock(mutex_);
    if (entry["type"] == "error") entry["customValues"] = customValues_;
    if (file_) {
        std::string failure;
        if (!appendLine(*file_, json::writeCompact(entry) + "\n", failure)) {
            // Said once per file: a reporter that cannot write must not flood stderr.
            if (!reportedWriteFailure_) std::fprintf(stderr, "CrashReporter: %s\n", failure.c_str());
            reportedWriteFailure_ = true;
        }
    }
    recent_.push_back(std::move(entry));
    if (recent_.size() > recentEntryLimit) recent_.pop_front();
}

std::vector<Json> CrashReporter::recentEntries() const {
    std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

} // namespace tw
