#include "App/OpenedFilesHandOver.h"

#include "Common/Utils/MediaImport/MediaImportClient.h"
#include "Platform/Services/Logger.h"
#include "Video/TemporaryFolder.h"

#include <system_error>

namespace tw {

namespace fs = std::filesystem;

OpenedFilesHandOver::OpenedFilesHandOver(const PendingImportStore& store, AppPaths paths)
    : store_(&store), paths_(std::move(paths)) {}

OpenedFilesHandOver OpenedFilesHandOver::live() {
    return OpenedFilesHandOver(MediaImportClient::sharedStore(), AppPaths::shared());
}

std::optional<std::string> OpenedFilesHandOver::importURL(const std::optional<std::string>& bundleIdentifier) {
    if (!bundleIdentifier || bundleIdentifier->empty()) return std::nullopt;
    return *bundleIdentifier + "://import";
}

int OpenedFilesHandOver::enqueue(const std::vector<fs::path>& files, Date createdAt, std::stop_token stop) const {
    int queued = 0;
    for (const fs::path& file : files) {
        if (stop.stop_requested()) break;
        if (enqueueOne(file, createdAt)) ++queued;
    }
    return queued;
}

bool OpenedFilesHandOver::enqueueOne(const fs::path& file, Date createdAt) const {
    const std::string name = file.filename().string();
    const auto fail = [&name](const std::string& reason) {
        Logger::shared().error("Could not import " + name + ": " + reason);
        return false;
    };
    auto folder = makeTemporaryFolder(paths_);
    if (!folder) return fail(folder.error().message);
    // Named as the user named it: the store keeps that name as the original's.
    const fs::path copy = *folder / name;
    std::error_code error;
    fs::copy_file(file, copy, error);
    if (error) {
        removeContainingFolder(copy, paths_);
        return fail(error.message());
    }
    auto queued = store_->enqueue(copy, MediaImportSource::openIn, std::nullopt, createdAt);
    removeContainingFolder(copy, paths_);
    if (!queued) return fail(describe(queued.error()));
    return true;
}

} // namespace tw
