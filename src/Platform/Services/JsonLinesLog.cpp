#include "Platform/Services/JsonLinesLog.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonWriter.h"

#include <cerrno>
#include <deque>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tw {

namespace {

// One write(2) per line on an O_APPEND descriptor, so lines from several
// processes never interleave.
bool appendLine(const std::filesystem::path& file, const std::string& line, std::filesystem::perms permissions,
                std::string& failure) {
    if (auto made = createDirectories(file.parent_path()); !made) {
        failure = made.error().message;
        return false;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, static_cast<mode_t>(permissions));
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

struct JsonLinesLog::Recent {
    std::deque<Json> entries;
};

JsonLinesLog::JsonLinesLog(std::string name, Options options)
    : name_(std::move(name)), options_(std::move(options)), recent_(std::make_unique<Recent>()) {}

JsonLinesLog::~JsonLinesLog() = default;

void JsonLinesLog::setFile(std::optional<std::filesystem::path> file) {
    std::lock_guard lock(mutex_);
    options_.file = std::move(file);
    reportedWriteFailure_ = false;
}

std::optional<std::filesystem::path> JsonLinesLog::file() const {
    std::lock_guard lock(mutex_);
    return options_.file;
}

void JsonLinesLog::append(Json entry) {
    std::lock_guard lock(mutex_);
    // Stamped under the lock, so the file's lines are in time order.
    entry["timestamp"] = json::fromDateMillisecondsSince1970(options_.clock());
    if (options_.file) {
        std::string failure;
        if (!appendLine(*options_.file, json::writeCompact(entry) + "\n", options_.permissions, failure)) {
            // Said once per file: a log that cannot write must not flood stderr.
            if (!reportedWriteFailure_) std::fprintf(stderr, "%s: %s\n", name_.c_str(), failure.c_str());
            reportedWriteFailure_ = true;
        }
    }
    recent_->entries.push_back(std::move(entry));
    while (recent_->entries.size() > options_.recentEntryLimit) recent_->entries.pop_front();
}

std::vector<Json> JsonLinesLog::recentEntries() const {
    std::lock_guard lock(mutex_);
    return {recent_->entries.begin(), recent_->entries.end()};
}

JsonLinesLog::Options userOnlyLogOptions(JsonLinesLog::Options options) {
    options.permissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    return options;
}

} // namespace tw
