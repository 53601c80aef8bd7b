/*
 * Fills the shared look library, from the disk cache when that is complete and otherwise by
 * loading the cube files again. A cache that falls short installs nothing and leads to the
 * rebuild, which loads the bundled folders and the log conversions in parallel, then reads the
 * user's looks, writes a new cache and installs the result on the cache queue. The cache stores
 * cubes, and on either path the filters are made from them in memory. The rebuild blocks its
 * caller until the install is done, so it must not be started from the cache queue itself.
 */
#include "Rendering/CubeLoader.h"
#include "Rendering/LogConversion.h"
#include "Rendering/LutLibraryState.h"
#include "Rendering/LutLoader.h"

#include <future>
#include <iostream>

namespace tw {

namespace {

using CubeFolders = std::map<DirectoryName, std::vector<CubeData>>;

void logCacheProblem(const LibraryCacheError& error) {
    // A missing file is the ordinary first launch; anything else is worth a line.
    if (error.code == LibraryCacheErrorCode::notFound || error.code == LibraryCacheErrorCode::noCachesDirectory) return;
    std::cerr << "LutLoader: library cache: " << error.message << '\n';
}

std::vector<FilterData> makeFilters(const std::vector<CubeData>& cubes) {
    std::vector<FilterData> looks;
    looks.reserve(cubes.size());
    for (const CubeData& cube : cubes) looks.push_back(LutLoader::makeFilterData(cube));
    return looks;
}

// Expects a cache already checked for its conversion entries. An entry that gives no value or an
// empty list leaves that log without a conversion and does not stop the install.
void installFromCache(LibraryFilters folders, LibraryCache& cache) {
    std::map<CurrentBaseLog, FilterData> conversions;
    for (const LogConversion& conversion : logConversions()) {
        const auto list = cache.value(std::string(conversion.cacheKey));
        if (list && !list->empty()) conversions.emplace(conversion.log, LutLoader::makeFilterData(list->front()));
    }
    LutLibraryState::shared().install(std::move(folders), conversions);
}

void installFromFiles(LibraryFilters folders, const std::map<CurrentBaseLog, CubeData>& loaded) {
    std::map<CurrentBaseLog, FilterData> conversions;
    for (const auto& [log, cube] : loaded) conversions.emplace(log, LutLoader::makeFilterData(cube));
    LutLibraryState::shared().install(std::move(folders), conversions);
}

// The fast path: everything the library needs, from a complete and fresh cache.
bool installFromDiskCache(const LutLibraryEnvironment& environment) {
    auto file = LutLoader::cacheFileURL(kLibraryCacheName, environment);
    if (!file) return false;
    auto cache = readLibraryCache(*file, environment.clock);
    if (!cache) {
        logCacheProblem(cache.error());
        return false;
    }
    LibraryFilters folders;
    // Conversion keys and keys that name no directory give no folder and are passed over.
    for (const std::string& key : (*cache)->keys()) {
        if (auto folder = LutLoader::libraryFolder(key, **cache)) folders.insert(std::move(*folder));
    }
    // Each directory needs an entry, even an empty one. A cache written by a lone import holds
    // only the imported folder, so it is refused here and the files are read.
    if (folders.size() != allDirectoryNames().size()) return false;
    // Presence is enough here; the contents are looked at when installing.
    for (const LogConversion& conversion : logConversions()) {
        if (!(*cache)->entry(std::string(conversion.cacheKey))) return false;
    }
    installFromCache(std::move(folders), **cache);
    return true;
}

// The user's own looks. A folder that cannot be listed keeps the looks the cache
// last held: writing an empty list would drop them from the library until the
// next rebuild after the folder is readable again.
std::vector<CubeData> importedCubes(const CubeLoader& loader, const LutLibraryEnvironment& environment) {
    // A successful listing is used even when it is empty, so looks whose files are gone leave the
    // library.
    if (auto cubes = loader.loadImportedCubes()) return std::move(*cubes);
    std::cerr << "LutLoader: the Imported folder cannot be listed; its cached looks are kept\n";
    auto file = LutLoader::cacheFileURL(kLibraryCacheName, environment);
    if (!file) return {};
    auto cache = readLibraryCache(*file, environment.clock);
    if (!cache) return {};
    auto cached = (*cache)->value(std::string(kImportedCacheKey));
    return cached ? std::move(*cached) : std::vector<CubeData>{};
}

// Starts from a new cache, so nothing of the old file survives unless it is in the arguments. A
// folder is stored even when its list is empty, because the completeness check at launch counts
// folders. A conversion that did not load gets no entry, which makes that check fail and the next
// launch try the files again.
void writeRebuiltCache(const LutLibraryEnvironment& environment, const CubeFolders& folders,
                       const std::map<CurrentBaseLog, CubeData>& conversions) {
    auto cache = makeLibraryCache(environment.clock);
    for (const auto& [directory, cubes] : folders) cache->insert(cubes, std::string(rawValue(directory)));
    for (const LogConversion& conversion : logConversions()) {
        if (const auto it = conversions.find(conversion.log); it != conversions.end()) {
            cache->insert({it->second}, std::string(conversion.cacheKey));
        }
    }
    auto file = LutLoader::cacheFileURL(kLibraryCacheName, environment);
    if (!file) return;
    if (auto written = writeLibraryCache(*file, *cache); !written) logCacheProblem(written.error());
}

} // namespace

// A cube that cannot form a filter still yields a look, with its name, data and dimension but a
// null filter pointer. Each call draws a new random id, so one look has different ids after two
// library loads; match looks by name across loads, as removal does.
FilterData LutLoader::makeFilterData(const CubeData& cube) {
    auto filter = ColorCubeFilter::make(cube.dimension, cube.data, ColorSpace::itur709, /*extrapolate=*/true);
    std::shared_ptr<const ColorCubeFilter> shared;
    if (filter) shared = std::make_shared<const ColorCubeFilter>(std::move(*filter));
    return FilterData{UUID::random(), cube.name, std::move(shared), cube.data, cube.dimension};
}

LibraryFilters LutLoader::libraryFilters() { return LutLibraryState::shared().folders(); }

std::optional<FilterData> LutLoader::conversionSlot(CurrentBaseLog baseLog) {
    return LutLibraryState::shared().slot(baseLog);
}

std::expected<std::filesystem::path, LibraryCacheError> LutLoader::cacheFileURL(
    std::string_view name, const LutLibraryEnvironment& environment) {
    return libraryCacheFileURL(name, environment.cachesDirectory);
}

// Turns one cache entry into a folder of filters. An entry with an empty list still gives a
// folder, which counts towards completeness; a missing value gives none.
std::optional<std::pair<DirectoryName, std::vector<FilterData>>> LutLoader::libraryFolder(const std::string& key,
                                                                                        LibraryCache& cache) {
    if (isConversionCacheKey(key)) return std::nullopt;
    const auto cubes = cache.value(key);
    if (!cubes) return std::nullopt;
    const auto directory = directoryNameFromRawValue(key);
    if (!directory) return std::nullopt;
    return std::pair{*directory, makeFilters(*cubes)};
}

// Blocks on the cache queue, so updates queued before this call have run when it returns.
void LutLoader::finishCacheWrites() { LutLibraryState::shared().cacheQueue().sync(); }

// A missing, unreadable or incomplete cache is no error for the caller; it leads to the same
// rebuild that forceRebuild asks for.
void LutLoader::prepareLibrary(bool forceRebuild, const LutLibraryEnvironment& environment) {
    if (!forceRebuild && installFromDiskCache(environment)) return;
    rebuildLibrary(environment);
}

void LutLoader::rebuildLibrary(const LutLibraryEnvironment& environment) {
    // The folder task borrows the loader by reference. The loader is declared first so that,
    // should something throw, the future's destructor waits for the task before the loader is
    // destroyed.
    const CubeLoader loader(*environment.fileManager, environment.bundle);
    auto foldersTask = std::async(std::launch::async, [&loader] { return loader.loadBundledDirectories(); });
    std::vector<std::pair<CurrentBaseLog, std::future<std::optional<CubeData>>>> conversionTasks;
    for (const LogConversion& conversion : logConversions()) {
        conversionTasks.emplace_back(conversion.log, loader.loadConversionAsync(conversion.log));
    }
    CubeFolders folders = foldersTask.get();
    std::map<CurrentBaseLog, CubeData> conversions;
    for (auto& [log, task] : conversionTasks) {
        // A conversion that gives no cube is left out and does not stop the rebuild.
        if (auto cube = task.get()) conversions.emplace(log, std::move(*cube));
    }

    // A preparation may run while the user imports a look (the splash asks again
    // each time it appears). The Imported folder is read on the cache's queue,
    // behind any import's own cache update, and the library is installed from
    // there: a rebuild that listed the folder before the copy would otherwise
    // write, and install, a library without that look.
    LutLibraryState::shared()
        .cacheQueue()
        .async([&] {
            // The task uses this function's locals by reference, which is valid only because the
            // wait() below keeps them alive until it ends.
            folders[DirectoryName::imported] = importedCubes(loader, environment);
            LibraryFilters filters;
            // Library and cache file are both made from this one set of cubes, so they hold the
            // same looks.
            for (const auto& [directory, cubes] : folders) filters.emplace(directory, makeFilters(cubes));
            writeRebuiltCache(environment, folders, conversions);
            installFromFiles(std::move(filters), conversions);
        })
        .wait();
}

} // namespace tw
