/*
 * Builds the presets repositories for the app, tests and previews. The live path falls back in
 * steps: the store on disk, then one in memory that refuses saves, then an unavailable repository
 * when no container could be made. The scratch path uses a store in memory that accepts saves and
 * ties a temporary thumbnail folder to the repository's lifetime.
 */
#include "Persistence/Presets/PresetsRepositoryKey.h"

#include "Persistence/Presets/PresetsRepository.h"
#include "Persistence/Presets/PresetsStore.h"
#include "Persistence/Presets/UnavailablePresetsRepository.h"
#include "Platform/Foundation/UUID.h"

#include <system_error>

namespace tw {

namespace fs = std::filesystem;

namespace {

// The lambda owns the storage and gives each mapper a copy, so it can be called for every
// operation.
PresetsRepository::MakeMapper mapperOver(PresetThumbnailStorage thumbnails) {
    return [thumbnails = std::move(thumbnails)] { return PresetDataModelMapper(thumbnails); };
}

PresetsRepositoryKey::Value makeScratchRepository() {
    // The random id keeps scratch repositories apart, also between processes running at once. The
    // folder itself is made only when a first thumbnail is saved.
    const fs::path folder =
        fs::temp_directory_path() / ("tintwell-presets-" + UUID::random().uuidString());
    auto repository = makeInMemoryPresetsRepository(PresetThumbnailStorage{folder});
    // The folder goes with the repository, so test runs leave no thumbnails behind.
    PresetsRepositoryProtocol* raw = repository.get();
    // The deleter owns the real repository, which keeps the raw pointer valid. When the last copy
    // goes, the repository is released first and its folder deleted after it; a failed deletion is
    // ignored.
    return PresetsRepositoryKey::Value(raw, [keep = std::move(repository), folder](PresetsRepositoryProtocol*) mutable {
        keep.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
}

} // namespace

PresetsRepositoryKey::Value makePresetsRepository(const AppPaths& paths, CrashReporter& crashReporter) {
    auto store = PresetsStore::open(paths.applicationSupport(), crashReporter);
    if (!store) {
        crashReporter.recordError("PresetsStore", 2,
                                  "Failed to create ModelContainer for PresetDataModel: " + store.error().message,
                                  {{"operation", "presets_store_open"}});
        return std::make_shared<UnavailablePresetsRepository>();
    }
    // A store file that is there and did not open is the person's presets, kept as they are;
    // a folder that cannot be made holds none to tell of.
    std::optional<fs::path> unopened;
    std::error_code ec;
    // The is_regular_file overload with an error code does not throw, so a path that cannot be
    // examined counts as no file and unopened stays empty.
    if (const fs::path file = PresetsStore::fileURL(paths.applicationSupport());
        !store->isPersistent && fs::is_regular_file(file, ec))
        unopened = file;
    return std::make_shared<PresetsRepository>(std::move(store->container),
                                               mapperOver(PresetThumbnailStorage{paths.documents()}),
                                               store->isPersistent, &crashReporter, std::move(unopened));
}

PresetsRepositoryKey::Value makeInMemoryPresetsRepository(PresetThumbnailStorage thumbnails,
                                                          CrashReporter* crashReporter) {
    auto container = PresetsStore::openInMemory();
    if (!container) return std::make_shared<UnavailablePresetsRepository>();
    return std::make_shared<PresetsRepository>(std::move(*container), mapperOver(std::move(thumbnails)), true,
                                               crashReporter);
}

PresetsRepositoryKey::Value PresetsRepositoryKey::liveValue() {
    // Whatever the first call gets, a fallback included, is kept for the rest of the run; opening
    // the store is not tried again.
    static const Value live = makePresetsRepository(AppPaths::shared(), CrashReporter::shared());
    return live;
}

// Each call makes a new, empty repository, so a test must hold on to the one it got to see its own
// saves.
PresetsRepositoryKey::Value PresetsRepositoryKey::testValue() { return makeScratchRepository(); }

PresetsRepositoryKey::Value PresetsRepositoryKey::previewValue() { return makeScratchRepository(); }

} // namespace tw
