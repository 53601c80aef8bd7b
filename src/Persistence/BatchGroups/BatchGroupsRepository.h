#pragma once

#include "Persistence/BatchGroups/BatchGroupsRepositoryProtocol.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/FileError.h"
#include "Platform/Services/CrashReporter.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace tw {

// The batch groups in one JSON file, rewritten whole on every save. It is built
// to survive three things:
// - a file that cannot be read or parsed, or that lost entries: before the next
//   write replaces it, it is copied aside ("batches-unreadable-<seconds>.json",
//   with "-1", "-2", ... when that name is taken), or moved aside when it cannot
//   be copied; when neither works the file is left alone and nothing is written;
// - single broken entries: they are dropped and counted, the rest is read;
// - saves that finish out of order: a list numbered below the list in the file
//   never replaces it. A list that could not be written stays pending and is
//   tried again, newest first, at the next save, so a failed newest save never
//   leaves the file with neither it nor a later list.
// Operations run one at a time under the repository's lock.
class BatchGroupsRepository final : public BatchGroupsRepositoryProtocol {
public:
    using Clock = std::function<Date()>;
    using FileWriter = std::function<std::expected<void, FileError>(const std::filesystem::path&, std::string_view)>;

    // How many set-aside names are tried before the file counts as impossible to set aside.
    static constexpr std::size_t kSetAsideAttempts = 100;

    struct Options {
        CrashReporter* crashReporter = nullptr; // none: CrashReporter::shared()
        Clock now = Date::now;                  // names set-aside copies
        FileWriter writeFile;                   // none: an atomic replace
    };

    explicit BatchGroupsRepository(std::filesystem::path fileURL);
    BatchGroupsRepository(std::filesystem::path fileURL, Options options);

    // "batches.json" in Application Support.
    static std::filesystem::path defaultFileURL(const AppPaths& paths);

    std::vector<BatchGroup> load() override;
    void save(std::vector<BatchGroup> groups, std::uint64_t sequence) override;
    std::optional<std::filesystem::path> unreadableFileFolder() const override;

    const std::filesystem::path& fileURL() const { return fileURL_; }
    // The number of the list now in the file (0 before the first write).
    std::uint64_t lastWrittenSequence() const;
    bool needsSetAside() const;
    // The number of the newest list still waiting to be written, if any.
    std::optional<std::uint64_t> pendingSequence() const;

private:
    struct Pending {
        std::vector<BatchGroup> groups;
        std::uint64_t sequence = 0;
    };

    bool prepareForWrite();
    bool setAside();
    bool write(const Pending& candidate);
    void record(std::string_view operation, std::int64_t code, std::string_view message,
                CrashReporter::UserInfo extra = {});

    std::filesystem::path fileURL_;
    CrashReporter& crashReporter_;
    Clock now_;
    FileWriter writeFile_;

    mutable std::mutex mutex_;
    std::uint64_t lastWrittenSequence_ = 0;
    bool needsSetAside_ = false;
    bool lastLoadFailed_ = false;
    std::optional<Pending> pending_;
};

} // namespace tw
