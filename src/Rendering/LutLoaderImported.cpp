/*
 * Adds or removes one user look in two places: the in-memory library at once, on the calling
 * thread, and then the library cache file, on the shared cache queue. Both follow the same list
 * rules, newest first and one look per name. The disk half reads the whole cache, changes the list
 * under the imported key and writes everything back, so it must stay on that one queue or two
 * updates could overwrite each other. The returned future becomes ready once the disk step has
 * ended, whether or not the write succeeded.
 */
#include "Rendering/LutLibraryState.h"
#include "Rendering/LutLoader.h"

#include <algorithm>
#include <iostream>

namespace tw {

namespace {

const std::string kImportedKey(kImportedCacheKey);

template <typename Look>
void putFirst(std::vector<Look>& list, Look look) {
    // A look saved under a name already in the list replaces it, as its file replaced the old file.
    std::erase_if(list, [&](const Look& existing) { return existing.name == look.name; });
    // Inserted after the erase, which would otherwise drop the new look too: B saved into [A, B,
    // C] gives [B, A, C].
    list.insert(list.begin(), std::move(look));
}

template <typename Look>
bool removeFirstNamed(std::vector<Look>& list, const std::string& name) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const Look& look) { return look.name == name; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void write(const std::filesystem::path& file, LibraryCache& cache) {
    if (auto written = writeLibraryCache(file, cache); !written) {
        std::cerr << "LutLoader: library cache: " << written.error().message << '\n';
    }
}

void addToDiskCache(const LutLibraryEnvironment& environment, const CubeData& cube) {
    const auto file = LutLoader::cacheFileURL(kLibraryCacheName, environment);
    if (!file) return;
    auto cache = readLibraryCache(*file, environment.clock);
    if (!cache) {
        // Without a readable cache only this look is known; such a cache is
        // incomplete, so the next launch rebuilds from the files.
        auto fresh = makeLibraryCache(environment.clock);
        fresh->insert({cube}, kImportedKey);
        write(*file, *fresh);
        return;
    }
    std::vector<CubeData> list = (*cache)->value(kImportedKey).value_or(std::vector<CubeData>{});
    putFirst(list, cube);
    (*cache)->insert(std::move(list), kImportedKey);
    write(*file, **cache);
}

void removeFromDiskCache(const LutLibraryEnvironment& environment, const std::string& name) {
    const auto file = LutLoader::cacheFileURL(kLibraryCacheName, environment);
    if (!file) return;
    auto cache = readLibraryCache(*file, environment.clock);
    if (!cache) return;
    auto list = (*cache)->value(kImportedKey);
    // When the name is not in the cached list nothing is written, and the file stays as it was.
    if (!list || !removeFirstNamed(*list, name)) return;
    (*cache)->insert(std::move(*list), kImportedKey);
    write(*file, **cache);
}

} // namespace

void LutLoader::insertImportedFilter(const FilterData& filter) {
    LutLibraryState::shared().updateFolders([&](LibraryFilters& folders) {
        putFirst(folders[DirectoryName::imported], filter);
    });
}

std::shared_future<void> LutLoader::saveImportedCube(const FilterData& filter, const CubeData& cubeData) const {
    insertImportedFilter(filter);
    return LutLibraryState::shared().cacheQueue().async(
        [environment = environment_, cubeData] { addToDiskCache(environment, cubeData); });
}

std::shared_future<void> LutLoader::removeImportedCube(const FilterData& filter) const {
    LutLibraryState::shared().updateFolders([&](LibraryFilters& folders) {
        // Looked up with find, since operator[] would add an empty imported folder.
        if (const auto it = folders.find(DirectoryName::imported); it != folders.end()) {
            removeFirstNamed(it->second, filter.name);
        }
    });
    // The task holds its own copies of the environment and the name, since it may run after this
    // call has returned.
    return LutLibraryState::shared().cacheQueue().async(
        [environment = environment_, name = filter.name] { removeFromDiskCache(environment, name); });
}

} // namespace tw
