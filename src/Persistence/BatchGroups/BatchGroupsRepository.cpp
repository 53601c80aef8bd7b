/*
 * Keeps a list of batch groups in one JSON file and decides at each save which list, if any, may
 * replace it. load marks the file when it could not be read whole; save gathers the new list and
 * the pending one, makes the folder and any set-aside copy ready, then writes the newest list that
 * goes through. The flags, the pending list and the last written number are shared under mutex_,
 * which the private helpers expect to be held already. Only load raises needsSetAside_, so it has
 * to run before the first save for an unreadable file to be kept. Failures go to the crash
 * reporter, not to the caller.
 */
#include "Persistence/BatchGroups/BatchGroupsRepository.h"

#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroupList.h"
#include "Persistence/BatchGroups/BatchFileError.h"
#include "Platform/Foundation/FileIO.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

namespace tw {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDomain = "BatchGroupsRepository";

// Codes of the recorded errors, so reports can be told apart without parsing messages.
enum FailureCode : std::int64_t {
    readFailed = 1,
    decodeFailed = 2,
    entriesDropped = 3,
    directoryFailed = 4,
    setAsideFailed = 5,
    writeFailed = 6,
};

// With 1700000000 seconds, attempt 0 gives "batches-unreadable-1700000000.json" and attempt 2
// gives "batches-unreadable-1700000000-2.json".
std::string setAsideName(std::int64_t seconds, std::size_t attempt) {
    std::string name = "batches-unreadable-" + std::to_string(seconds);
    if (attempt > 0) name += "-" + std::to_string(attempt);
    return name + ".json";
}

// A path that cannot even be inspected counts as taken, so it is never overwritten.
bool isTaken(const fs::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as taken.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec) return ec != std::errc::no_such_file_or_directory;
    return status.type() != fs::file_type::not_found;
}

} // namespace

BatchGroupsRepository::BatchGroupsRepository(fs::path fileURL) : BatchGroupsRepository(std::move(fileURL), Options{}) {}

// An empty clock or writer is replaced here, so both can be called later without a check. The
// reporter is held by reference and must outlive the repository.
BatchGroupsRepository::BatchGroupsRepository(fs::path fileURL, Options options)
    : fileURL_(std::move(fileURL)),
      crashReporter_(options.crashReporter ? *options.crashReporter : CrashReporter::shared()),
      now_(options.now ? std::move(options.now) : Clock(Date::now)),
      writeFile_(options.writeFile ? std::move(options.writeFile) : FileWriter([](const fs::path& path, std::string_view text) {
          return writeFileAtomically(path, text);
      })) {}

fs::path BatchGroupsRepository::defaultFileURL(const AppPaths& paths) {
    return paths.applicationSupport() / "batches.json";
}

std::vector<BatchGroup> BatchGroupsRepository::load() {
    std::lock_guard guard(mutex_);
    // Only this flag starts afresh with each load. needsSetAside_ stays up until setAside has
    // dealt with the file, even if a later load goes well.
    lastLoadFailed_ = false;
    auto text = readTextFile(fileURL_);
    if (!text) {
        // No file yet is the normal first run. Any other failure means a file is
        // there that we could not read: it must not be overwritten unseen.
        if (text.error().code != FileErrorCode::notFound) {
            record("batch_groups_load", readFailed, text.error().message);
            needsSetAside_ = lastLoadFailed_ = true;
        }
        return {};
    }
    auto read = readBatchGroupList(*text);
    if (!read) {
        record("batch_groups_load", decodeFailed, read.error().message);
        needsSetAside_ = lastLoadFailed_ = true;
        return {};
    }
    if (read->droppedEntries > 0) {
        const BatchFileError dropped{read->droppedEntries};
        record("batch_groups_load", entriesDropped, dropped.description(),
               {{"droppedEntries", std::to_string(dropped.droppedEntries)}});
        // The groups that could be read are still returned, but saving them would lose the dropped
        // entries for good, so the file is marked to be set aside first.
        needsSetAside_ = lastLoadFailed_ = true;
    }
    return std::move(read->groups);
}

void BatchGroupsRepository::save(std::vector<BatchGroup> groups, std::uint64_t sequence) {
    std::lock_guard guard(mutex_);
    std::vector<Pending> candidates;
    // A number equal to the last written one is dropped as well. As that one begins at 0, a list
    // numbered 0 is never stored.
    if (sequence > lastWrittenSequence_) candidates.push_back({std::move(groups), sequence});
    if (pending_ && pending_->sequence > lastWrittenSequence_) candidates.push_back(std::move(*pending_));
    // Moving the list out leaves the optional engaged, so it has to be emptied by hand; otherwise
    // a hollow list would look as if it were still waiting.
    pending_.reset();
    if (candidates.empty()) return;
    std::sort(candidates.begin(), candidates.end(),
              [](const Pending& a, const Pending& b) { return a.sequence > b.sequence; });

    // With 3 in the file, 5 pending and 4 coming in, 5 is tried first. If it fails and 4 is
    // written, the file holds 4 and 5 goes back to pending. If the preparation fails, neither is
    // tried and 5 waits.
    if (prepareForWrite()) {
        for (const Pending& candidate : candidates) {
            if (write(candidate)) {
                lastWrittenSequence_ = candidate.sequence;
                break;
            }
        }
    }
    // The newest list that did not reach the file waits for the next save.
    if (candidates.front().sequence > lastWrittenSequence_) pending_ = std::move(candidates.front());
}

// The folder comes first because both the set-aside copy and the new file go into it. A false
// result means the file must not be written.
bool BatchGroupsRepository::prepareForWrite() {
    if (auto made = createDirectories(fileURL_.parent_path()); !made) {
        record("batch_groups_save", directoryFailed, made.error().message);
        return false;
    }
    if (needsSetAside_ && !setAside()) {
        record("batch_groups_save", setAsideFailed,
               "the unreadable batch-groups file \"" + fileURL_.string() +
                   "\" could be neither copied nor moved aside; it was left in place and not overwritten");
        return false;
    }
    return true;
}

// Returns true when the file may be overwritten: it is gone, copied or moved. On false
// needsSetAside_ stays up, so the next save that has a list to write tries again.
bool BatchGroupsRepository::setAside() {
    if (!isTaken(fileURL_)) {
        needsSetAside_ = false; // gone since it was read: nothing left to keep
        return true;
    }
    const auto seconds = static_cast<std::int64_t>(std::trunc(now_().secondsSince1970()));
    // Attempts run from 0 to 99, so the last name tried ends in "-99".
    for (std::size_t attempt = 0; attempt < kSetAsideAttempts; ++attempt) {
        const fs::path target = fileURL_.parent_path() / setAsideName(seconds, attempt);
        if (isTaken(target)) continue;
        std::error_code ec;
        // Without an overwrite option the copy refuses an existing target. A file that turned up
        // after the isTaken check is therefore kept, and the next name is tried.
        if (fs::copy_file(fileURL_, target, fs::copy_options::none, ec)) {
            needsSetAside_ = false;
            return true;
        }
        if (ec == std::errc::file_exists) continue;
        // A file that cannot be copied (unreadable, or not a plain file) is moved
        // aside whole instead; the write then makes a fresh file in its place.
        std::error_code ignored;
        // A copy that broke off may have left part of a file under the target name; it is cleared
        // away before the move.
        if (isTaken(target) && fs::is_regular_file(target, ignored)) fs::remove(target, ignored);
        fs::rename(fileURL_, target, ec);
        if (!ec) {
            needsSetAside_ = false;
            return true;
        }
        // A failed move ends the search, as only a taken name is a reason to try another.
        return false;
    }
    return false;
}

bool BatchGroupsRepository::write(const Pending& candidate) {
    if (auto written = writeFile_(fileURL_, writeBatchGroupList(candidate.groups)); !written) {
        record("batch_groups_save", writeFailed, written.error().message,
               {{"sequence", std::to_string(candidate.sequence)}});
        return false;
    }
    return true;
}

// Runs with mutex_ held, and the mutex is not recursive, so the crash reporter must not call back
// into this repository. The same goes for the clock and the file writer.
void BatchGroupsRepository::record(std::string_view operation, std::int64_t code, std::string_view message,
                                   CrashReporter::UserInfo extra) {
    extra.emplace("operation", std::string(operation));
    crashReporter_.recordError(kDomain, code, message, extra);
}

std::uint64_t BatchGroupsRepository::lastWrittenSequence() const {
    std::lock_guard guard(mutex_);
    return lastWrittenSequence_;
}

// Follows the last load and not needsSetAside_, so the folder is still reported after a save has
// set the file aside, until the next load.
std::optional<fs::path> BatchGroupsRepository::unreadableFileFolder() const {
    std::lock_guard guard(mutex_);
    if (!lastLoadFailed_) return std::nullopt;
    return fileURL_.parent_path();
}

bool BatchGroupsRepository::needsSetAside() const {
    std::lock_guard guard(mutex_);
    return needsSetAside_;
}

std::optional<std::uint64_t> BatchGroupsRepository::pendingSequence() const {
    std::lock_guard guard(mutex_);
    if (!pending_) return std::nullopt;
    return pending_->sequence;
}

} // namespace tw
