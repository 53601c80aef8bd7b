#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFlowClient.h"

#include "Common/Utils/MediaImport/MediaImporter.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsFreeSpace.h"
#include "Video/ExportOptions/ExportOptionRules.h"

namespace tw {

ImportFlowClient ImportFlowClient::live() {
    ImportFlowClient client;
    client.freeDiskSpace = [] { return ExportOptionRules::freeDiskSpace(); };
    client.hasRoomForCopy = [](std::int64_t bytes) { return availableDiskCapacity(bytes); };
    client.prepareVideo = [](const ProjectData& project, std::optional<CurrentBaseLog> log) {
        return ImportedClipPreparer::prepareVideo(project, log);
    };
    client.importThumbnail = [](const std::filesystem::path& url) { return MediaImporter::downsampledImage(url); };
    client.largeCopies = [](const std::vector<std::filesystem::path>& urls) { return LargeCopy::find(urls); };
    client.importIntoPendingStore = [](const std::filesystem::path& url, const FilesImporter::OnStart& onStart,
                                       const FilesImporter::OnProgress& onProgress, std::stop_token stop) {
        return FilesImporter::importIntoPendingStore(url, onStart, onProgress, stop);
    };
    client.setIdleTimerDisabled = [](bool) {};
    client.beginBackgroundTask = [](std::string_view, std::function<void()>) { return kInvalidBackgroundTask; };
    client.endBackgroundTask = [](BackgroundTaskID) {};
    return client;
}

ImportFlowClient ImportFlowClient::inert() {
    ImportFlowClient client = live();
    client.freeDiskSpace = [] { return std::optional<std::int64_t>(); };
    client.hasRoomForCopy = [](std::int64_t) { return true; };
    client.prepareVideo = [](const ProjectData&, std::optional<CurrentBaseLog>) {
        return std::optional<ImportedClipPreparer::PreparedVideo>();
    };
    client.importThumbnail = [](const std::filesystem::path&) { return SharedImage(); };
    client.largeCopies = [](const std::vector<std::filesystem::path>&) { return std::vector<LargeCopy>(); };
    client.importIntoPendingStore = [](const std::filesystem::path& url, const FilesImporter::OnStart&,
                                       const FilesImporter::OnProgress&, std::stop_token) {
        return std::expected<void, FilesImportFailure>(
            std::unexpected(FileError::make(FileErrorCode::ioFailure, "import", url, "no pending-import store in tests")));
    };
    return client;
}

} // namespace tw
