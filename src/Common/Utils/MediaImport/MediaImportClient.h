#pragma once

#include "Common/Utils/MediaImport/MediaImportOutcome.h"
#include "Common/Utils/MediaImport/MediaImporter.h"
#include "Common/Utils/MediaImport/VideoPreview.h"
#include "Persistence/PendingImports/PendingImportStore.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Bundle.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace tw {

// How features reach media import; resolved as the dependency "mediaImport"
// (the client is its own key). Each closure blocks until done, may be called
// from any thread and never fails: failures arrive as outcomes.
//
// live     one client for the whole run, made on first use over the one
//          importer, the shared pending-import store and the projects
//          repository in force at that moment;
// preview  the live client;
// test     nothing waits, nothing is imported, no preview loads.
struct MediaImportClient {
    std::function<bool()> hasPending;
    std::function<void()> prepareDrain;
    std::function<std::optional<MediaImportOutcome>(bool preparesForEditor)> importNext;
    // Works on the clip alone, never on the importer's state.
    std::function<std::optional<VideoPreview>(const std::filesystem::path& url)> loadVideoPreview;

    // A client driving this importer.
    static MediaImportClient forImporter(std::shared_ptr<MediaImporter> importer);

    // The dependency key.
    using Value = MediaImportClient;
    static constexpr std::string_view name = "mediaImport";
    static MediaImportClient liveValue();
    static MediaImportClient previewValue() { return liveValue(); }
    static MediaImportClient testValue();

    // The store the live importer drains and the import from files fills:
    // "PendingImports" in the app group's container, or in Documents when the
    // bundle names no group or the group has no container. Made once.
    static const PendingImportStore& sharedStore();
    static std::filesystem::path pendingImportsDirectory(const Bundle& bundle, const AppPaths& paths);
};

} // namespace tw
