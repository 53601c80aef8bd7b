#pragma once

#include "Persistence/PendingImports/PendingImportStore.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Date.h"

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace tw {

// Files the desktop opens with the program join the pending-import store as
// media that another program opened in this one, so the root's drain of
// pending imports turns them into projects like any other hand-over.
class OpenedFilesHandOver {
public:
    // Copies wait in the temporary area of `paths` until the store takes them.
    OpenedFilesHandOver(const PendingImportStore& store, AppPaths paths);
    // Over the store the live importer drains.
    static OpenedFilesHandOver live();

    // Queues each file in order and returns how many were queued. The store
    // moves what it is given, so it gets a copy and the user's own file stays
    // where it is. Stops before the next file once `stop` is requested; a file
    // that cannot be queued (not a photo or video, unreadable, no room) is
    // logged by name and the others go on.
    int enqueue(const std::vector<std::filesystem::path>& files, Date createdAt, std::stop_token stop = {}) const;

    // "<bundle identifier>://import": the link that asks the program to look
    // for handed-over media. None without an identifier.
    static std::optional<std::string> importURL(const std::optional<std::string>& bundleIdentifier);

private:
    bool enqueueOne(const std::filesystem::path& file, Date createdAt) const;

    const PendingImportStore* store_;
    AppPaths paths_;
};

} // namespace tw
