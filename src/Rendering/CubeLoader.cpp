/*
 * Finds cube files in the bundle or the user's storage, parses them and returns their tables in
 * listing order. Folder loads take a listing, parse its files in parallel and drop those that gave
 * no table. A conversion instead goes from a base log to a resource name and parses that one
 * bundle file.
 */
#include "Rendering/CubeLoader.h"

#include "Rendering/CubeParser.h"
#include "Rendering/LogConversion.h"
#include "Rendering/ParallelMap.h"

#include <algorithm>

namespace tw {

CubeLoader::CubeLoader() : CubeLoader(FileManagerService::shared(), Bundle::main()) {}

// Only the service's address is kept, so the service must outlive the loader; the bundle is held
// by value.
CubeLoader::CubeLoader(const FileManagerService& fileManagerStorage, Bundle bundle)
    : fileManagerStorage_(&fileManagerStorage), bundle_(std::move(bundle)) {}

const std::array<std::string, 4>& CubeLoader::preferredOrder() {
    static const std::array<std::string, 4> order{"Cinematic", "Mirage", "Cine Green", "October"};
    return order;
}

std::optional<CubeData> CubeLoader::loadCubeData(const std::filesystem::path& file) {
    auto parsed = parseCube(file);
    if (!parsed) return std::nullopt;
    return std::move(*parsed);
}

std::vector<std::filesystem::path> CubeLoader::applyPreferredOrder(std::vector<std::filesystem::path> files) {
    std::vector<std::filesystem::path> ordered;
    ordered.reserve(files.size());
    const auto& preferred = preferredOrder();
    // Looping over names on the outside makes their order win over the listing's: October, Alpha,
    // Cinematic becomes Cinematic, October, Alpha. Files sharing a preferred stem are all kept.
    for (const std::string& name : preferred) {
        for (const auto& file : files) {
            if (file.stem().string() == name) ordered.push_back(file);
        }
    }
    for (const auto& file : files) {
        const std::string stem = file.stem().string();
        // This is the exact complement of the first pass, so no file is lost or doubled.
        if (std::find(preferred.begin(), preferred.end(), stem) == preferred.end()) ordered.push_back(file);
    }
    return ordered;
}

std::vector<std::filesystem::path> CubeLoader::listing(DirectoryName directory) const {
    std::vector<std::filesystem::path> files = directory == DirectoryName::imported
                                                   ? fileManagerStorage_->contentsOfDirectory(directory)
                                                   : bundle_.urls("cube", rawValue(directory));
    if (directory == DirectoryName::cinematic) files = applyPreferredOrder(std::move(files));
    return files;
}

std::vector<CubeData> CubeLoader::loadCubes(const std::vector<std::filesystem::path>& files) const {
    const auto parsed = parallelMap<std::optional<CubeData>>(files, [](const std::filesystem::path& file) {
        return loadCubeData(file);
    });
    std::vector<CubeData> cubes;
    cubes.reserve(parsed.size());
    for (const auto& cube : parsed) {
        if (cube) cubes.push_back(*cube);
    }
    return cubes;
}

std::vector<CubeData> CubeLoader::loadCubes(DirectoryName directory) const { return loadCubes(listing(directory)); }

std::map<DirectoryName, std::vector<CubeData>> CubeLoader::loadBundledDirectories() const {
    // One parallel pass over the files of all folders keeps every core busy without
    // a thread pool per folder.
    std::vector<std::filesystem::path> files;
    // The counts, kept in visiting order, are what later splits the flat results by folder. They
    // count files, not parsed tables: with 3 and 2, results 0 to 2 belong to the first folder and
    // 3 to 4 to the second.
    std::vector<std::pair<DirectoryName, std::size_t>> counts;
    for (DirectoryName directory : allDirectoryNames()) {
        if (directory == DirectoryName::imported) continue;
        std::vector<std::filesystem::path> folderFiles = listing(directory);
        counts.emplace_back(directory, folderFiles.size());
        files.insert(files.end(), folderFiles.begin(), folderFiles.end());
    }
    const auto parsed = parallelMap<std::optional<CubeData>>(files, [](const std::filesystem::path& file) {
        return loadCubeData(file);
    });
    std::map<DirectoryName, std::vector<CubeData>> folders;
    std::size_t next = 0;
    for (const auto& [directory, count] : counts) {
        // Indexing creates the entry even when the count is zero, which keeps empty folders in the
        // map.
        std::vector<CubeData>& cubes = folders[directory];
        for (std::size_t i = 0; i < count; ++i, ++next) {
            // The index moves on for refused files too, or later looks would land in the wrong
            // folder.
            if (parsed[next]) cubes.push_back(*parsed[next]);
        }
    }
    return folders;
}

std::optional<std::vector<CubeData>> CubeLoader::loadImportedCubes() const {
    auto files = fileManagerStorage_->listDirectory(DirectoryName::imported);
    if (!files) return std::nullopt;
    return loadCubes(*files);
}

std::optional<CubeData> CubeLoader::loadBundledCube(std::string_view resourceName) const {
    const auto file = bundle_.url(resourceName, "cube");
    if (!file) return std::nullopt;
    return loadCubeData(*file);
}

std::optional<CubeData> CubeLoader::loadConversion(CurrentBaseLog log) const {
    const auto conversion = logConversion(log);
    if (!conversion) return std::nullopt;
    return loadBundledCube(conversion->resourceName);
}

std::future<std::optional<CubeData>> CubeLoader::loadConversionAsync(CurrentBaseLog log) const {
    // The task uses this loader through its pointer, so the loader must live until the task ends.
    // Destroying the returned future waits for the task, so discarding it makes the call block.
    return std::async(std::launch::async, [this, log] { return loadConversion(log); });
}

} // namespace tw
