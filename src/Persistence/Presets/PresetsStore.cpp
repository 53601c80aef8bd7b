/*
 * Opening runs in two stages that share one failure text: making the folder, then opening the file
 * in it. Only when both succeed does the function return early. Whatever goes wrong is reported
 * before a replacement in memory is tried, so the report is made even if that fails too.
 */
#include "Persistence/Presets/PresetsStore.h"

#include "Persistence/Presets/PresetDataModel.h"
#include "Platform/Foundation/FileIO.h"

namespace tw {

namespace fs = std::filesystem;

fs::path PresetsStore::fileURL(const fs::path& applicationSupport) { return applicationSupport / "presets.store"; }

std::expected<ModelContainer, ModelStoreError> PresetsStore::openInMemory() {
    return ModelContainer::open(PresetDataModel::schema(), ModelConfiguration::inMemory("presets.store"));
}

std::expected<PresetsStore, ModelStoreError> PresetsStore::open(const fs::path& applicationSupport,
                                                                CrashReporter& crashReporter) {
    const fs::path file = fileURL(applicationSupport);
    std::string failure;
    if (auto folder = createDirectories(applicationSupport); !folder) {
        failure = folder.error().message;
    } else {
        auto opened = ModelContainer::open(PresetDataModel::schema(), ModelConfiguration::atPath(file));
        if (opened) return PresetsStore{std::move(*opened), true};
        failure = opened.error().message;
    }
    crashReporter.log("Failed to open presets store at " + file.string());
    crashReporter.recordError("PresetsStore", 1, failure, {{"operation", "presets_store_open"}});
    auto memory = openInMemory();
    // The error handed back is the one from memory; the disk failure has gone to the crash
    // reporter alone.
    if (!memory) return std::unexpected(memory.error());
    return PresetsStore{std::move(*memory), false};
}

} // namespace tw
