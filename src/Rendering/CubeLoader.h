#pragma once

#include "Persistence/FileSystem/DirectoryName.h"
#include "Persistence/FileSystem/FileManagerService.h"
#include "Platform/Foundation/Bundle.h"
#include "Rendering/CubeData.h"
#include "Rendering/CurrentBaseLog.h"

#include <array>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Reads the look folders and the built-in conversions into cube tables. It holds
// no mutable state, so one loader may serve many threads.
class CubeLoader {
public:
    // The shared file-manager service and the main bundle.
    CubeLoader();
    CubeLoader(const FileManagerService& fileManagerStorage, Bundle bundle);

    const FileManagerService& fileManagerStorage() const { return *fileManagerStorage_; }
    const Bundle& bundle() const { return bundle_; }
    // The Cinematic folder leads with these, in this order.
    static const std::array<std::string, 4>& preferredOrder();

    // The parser: no look (absent) for a file that cannot be read or is refused.
    // parseCube gives the reason.
    static std::optional<CubeData> loadCubeData(const std::filesystem::path& file);

    // A folder's looks in library order: the listing order, Cinematic reordered.
    std::vector<CubeData> loadCubes(DirectoryName directory) const;
    // The files in parallel, results in the order of the files; refused files leave no gap.
    std::vector<CubeData> loadCubes(const std::vector<std::filesystem::path>& files) const;
    // The eight folders the bundle ships, empty ones included.
    std::map<DirectoryName, std::vector<CubeData>> loadBundledDirectories() const;
    // The user's Imported folder; none when it is there but cannot be listed, which
    // is not the same as holding no looks.
    std::optional<std::vector<CubeData>> loadImportedCubes() const;
    // The listing order with the preferred names first.
    static std::vector<std::filesystem::path> applyPreferredOrder(std::vector<std::filesystem::path> files);

    // A top-level bundle resource "<name>.cube".
    std::optional<CubeData> loadBundledCube(std::string_view resourceName) const;
    // The conversion of a base log; none for `regular`.
    std::optional<CubeData> loadConversion(CurrentBaseLog log) const;
    // The same parse on a thread of its own, so the launch rebuild runs all ten at once.
    std::future<std::optional<CubeData>> loadConversionAsync(CurrentBaseLog log) const;

    std::optional<CubeData> getAppleLog() const { return loadConversion(CurrentBaseLog::appleLog); }
    std::optional<CubeData> getAppleLog2() const { return loadConversion(CurrentBaseLog::appleLog2); }
    std::optional<CubeData> getLunaLog() const { return loadConversion(CurrentBaseLog::lunaUltra); }
    std::optional<CubeData> getGoUltraLog() const { return loadConversion(CurrentBaseLog::goUltra); }
    std::optional<CubeData> getAcePro2Log() const { return loadConversion(CurrentBaseLog::acePro2); }
    std::optional<CubeData> getDLogM() const { return loadConversion(CurrentBaseLog::dLogM); }
    std::optional<CubeData> getPocket4DLog() const { return loadConversion(CurrentBaseLog::pocket4DLog); }
    std::optional<CubeData> getPocket4DLog2() const { return loadConversion(CurrentBaseLog::pocket4DLog2); }
    std::optional<CubeData> getSonySLog2() const { return loadConversion(CurrentBaseLog::sonySLog2); }
    std::optional<CubeData> getSonySLog3Cine() const { return loadConversion(CurrentBaseLog::sonySLog3Cine); }

    // The asynchronous forms: each parses on a thread of its own.
    using AsyncCube = std::future<std::optional<CubeData>>;
    AsyncCube getAppleLogAsync() const { return loadConversionAsync(CurrentBaseLog::appleLog); }
    AsyncCube getAppleLog2Async() const { return loadConversionAsync(CurrentBaseLog::appleLog2); }
    AsyncCube getLunaLogAsync() const { return loadConversionAsync(CurrentBaseLog::lunaUltra); }
    AsyncCube getGoUltraLogAsync() const { return loadConversionAsync(CurrentBaseLog::goUltra); }
    AsyncCube getAcePro2LogAsync() const { return loadConversionAsync(CurrentBaseLog::acePro2); }
    AsyncCube getDLogMAsync() const { return loadConversionAsync(CurrentBaseLog::dLogM); }
    AsyncCube getPocket4DLogAsync() const { return loadConversionAsync(CurrentBaseLog::pocket4DLog); }
    AsyncCube getPocket4DLog2Async() const { return loadConversionAsync(CurrentBaseLog::pocket4DLog2); }
    AsyncCube getSonySLog2Async() const { return loadConversionAsync(CurrentBaseLog::sonySLog2); }
    AsyncCube getSonySLog3CineAsync() const { return loadConversionAsync(CurrentBaseLog::sonySLog3Cine); }

private:
    std::vector<std::filesystem::path> listing(DirectoryName directory) const;

    const FileManagerService* fileManagerStorage_;
    Bundle bundle_;
};

} // namespace tw
