#include "Common/Utils/MediaImport/MediaImportClient.h"

#include "Persistence/FileSystem/AppGroupDirectory.h"
#include "Persistence/Projects/ProjectsRepositoryKey.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Bundle.h"

namespace tw {

MediaImportClient MediaImportClient::forImporter(std::shared_ptr<MediaImporter> importer) {
    MediaImportClient client;
    client.hasPending = [importer] { return importer->hasPending(); };
    client.prepareDrain = [importer] { importer->prepareDrain(); };
    client.importNext = [importer](bool preparesForEditor) { return importer->importNext(preparesForEditor); };
    client.loadVideoPreview = [](const std::filesystem::path& url) { return MediaImporter::loadVideoPreview(url); };
    return client;
}

std::filesystem::path MediaImportClient::pendingImportsDirectory(const Bundle& bundle, const AppPaths& paths) {
    if (auto group = pendingImportsAppGroupDirectory(bundle, paths)) return *group;
    return paths.documents() / "PendingImports";
}

const PendingImportStore& MediaImportClient::sharedStore() {
    static const PendingImportStore store(pendingImportsDirectory(Bundle::main(), AppPaths::shared()));
    return store;
}

MediaImportClient MediaImportClient::liveValue() {
    // Function-local, so concurrent first readers build it once.
    static const MediaImportClient live = forImporter(std::make_shared<MediaImporter>(
        sharedStore(), dependency<ProjectsRepositoryKey>(), AppPaths::shared().documents()));
    return live;
}

MediaImportClient MediaImportClient::testValue() {
    MediaImportClient client;
    client.hasPending = [] { return false; };
    client.prepareDrain = [] {};
    client.importNext = [](bool) { return std::optional<MediaImportOutcome>(); };
    client.loadVideoPreview = [](const std::filesystem::path&) { return std::optional<VideoPreview>(); };
    return client;
}

} // namespace tw
