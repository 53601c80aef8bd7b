#pragma once

#include "Common/Utils/MediaImport/ImportFailureKind.h"
#include "Persistence/PendingImports/PendingImportStore.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Date.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace tw {

// Files the desktop opens with the program join the pending-import store as
// media that another program opened in this one, so the root's drain of
// pending imports turns them into projects like any other hand-over.
//
// A hand-over of many large files takes a while, and the program may quit or
// be killed half-way: the files are noted first (a list per hand-over under
// Application Support, "OpenedFiles"), and each leaves the list only once it
// is queued or has failed, so the next launch's `resume` queues the rest.
class OpenedFilesHandOver {
public:
    // A file that could not be queued, by the name the user knows it by, and why.
    struct Failure {
        std::string fileName;
        ImportFailureKind kind = ImportFailureKind::other;
    };
    using FailureSink = std::function<void(const Failure&)>;

    // Copies wait in the temporary area of `paths` until the store takes them.
    OpenedFilesHandOver(const PendingImportStore& store, AppPaths paths);
    // Over the store the live importer drains.
    static OpenedFilesHandOver live();

    // Queues each file in order and returns how many were queued. The store
    // moves what it is given, so it gets a copy and the user's own file stays
    // where it is. Stops before the next file once `stop` is requested, leaving
    // the rest noted for `resume`; a file that cannot be queued (not a photo or
    // video, unreadable, no room) is logged and given to `failed` by name, and
    // the others go on.
    int enqueue(const std::vector<std::filesystem::path>& files, Date createdAt, std::stop_token stop = {},
                const FailureSink& failed = {}) const;
    // Queues what earlier hand-overs left noted, oldest first, as `enqueue` does.
    int resume(std::stop_token stop = {}, const FailureSink& failed = {}) const;

    // "<bundle identifier>://import": the link that asks the program to look
    // for handed-over media. None without an identifier.
    static std::optional<std::string> importURL(const std::optional<std::string>& bundleIdentifier);

private:
    struct Noted;

    int queueNoted(Noted noted, std::stop_token stop, const FailureSink& failed) const;
    std::optional<Failure> enqueueOne(const std::filesystem::path& file, Date createdAt) const;
    std::filesystem::path notesFolder() const;

    const PendingImportStore* store_;
    AppPaths paths_;
};

} // namespace tw
