#include "Common/Utils/MediaImport/FilesImportEnvironment.h"

#include "Common/Utils/MediaImport/DiskCapacity.h"
#include "Common/Utils/MediaImport/FilesImporter.h"
#include "Common/Utils/MediaImport/MediaImportClient.h"
#include "Common/Utils/MediaImport/MediaImporter.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Dependencies/FileWritesKey.h"
#include "Platform/Foundation/AppPaths.h"
#include "Video/TemporaryFolder.h"

#include <sys/stat.h>

namespace tw {

std::optional<std::uint64_t> FilesImportEnvironment::deviceOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_dev);
}

FilesImportEnvironment FilesImportEnvironment::live() {
    const AppPaths paths = AppPaths::shared();
    FilesImportEnvironment environment;
    environment.temporaryDirectory = temporaryArea(paths);
    // Not owned: the shared store lives for the whole run.
    environment.store = std::shared_ptr<const PendingImportStore>(&MediaImportClient::sharedStore(),
                                                                  [](const PendingImportStore*) {});
    environment.hasRoomFor = [documents = paths.documents()](std::int64_t bytes) {
        return availableDiskCapacity(bytes, documents);
    };
    environment.loadVideoPreview = [](const std::filesystem::path& url) { return MediaImporter::loadVideoPreview(url); };
    environment.volumeOf = deviceOf;
    environment.clonesIn = FilesImporter::probeClone;
    environment.now = [] { return std::chrono::steady_clock::now(); };
    environment.date = Date::now;
    environment.makeID = UUID::random;
    environment.writes = dependency<FileWritesKey>();
    return environment;
}

} // namespace tw
