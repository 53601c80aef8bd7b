#pragma once

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/JsonFwd.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// The local stand-in for a reporting service's upload queue: JSON objects, one
// per line of a file, appended as they happen. The crash reporter and the two
// analytics services keep their records this way, so nothing leaves the machine
// and a user can read what was recorded.
//
// Each entry gets a "timestamp" (milliseconds since 1970) and is written with a
// single write(2) on an O_APPEND descriptor, so lines from several threads or
// processes never interleave. A write failure is said once per file on stderr
// and never thrown; the most recent entries are kept in memory either way, for
// tests and for a diagnostics screen. Safe to use from any thread.
class JsonLinesLog {
public:
    using Clock = std::function<Date()>;

    struct Options {
        // No file: entries are kept in memory only.
        std::optional<std::filesystem::path> file;
        Clock clock = Date::now;
        std::size_t recentEntryLimit = 500;
        // For a file made by the log; an existing file keeps its own.
        std::filesystem::perms permissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read | std::filesystem::perms::others_read;
    };

    // `name` prefixes the one stderr line about a file that cannot be written.
    JsonLinesLog(std::string name, Options options);
    ~JsonLinesLog();

    void setFile(std::optional<std::filesystem::path> file);
    std::optional<std::filesystem::path> file() const;

    // Stamps the entry (an object) and appends it.
    void append(Json entry);

    std::vector<Json> recentEntries() const;

private:
    std::string name_;
    Options options_;
    mutable std::mutex mutex_;
    bool reportedWriteFailure_ = false;
    // Behind a pointer so that the files that hold a log need not see the JSON library.
    struct Recent;
    std::unique_ptr<Recent> recent_;
};

// The options with a user-only file: for logs that hold the install's identifier.
JsonLinesLog::Options userOnlyLogOptions(JsonLinesLog::Options options);

} // namespace tw
