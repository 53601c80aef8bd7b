#include "Common/Utils/MediaImport/LargeCopy.h"

#include "Common/Utils/MediaImport/FilesImporter.h"

#include <system_error>

namespace tw {

std::vector<LargeCopy> LargeCopy::find(std::span<const std::filesystem::path> urls,
                                       const FilesImportEnvironment& environment) {
    std::vector<LargeCopy> large;
    const std::optional<std::uint64_t> temporary = FilesImporter::temporaryVolume(environment);
    // Asked once, and only when a large file shares the volume: the trial writes a file.
    std::optional<bool> clones;
    const auto volumeClones = [&] {
        if (!clones)
            clones = environment.allowsClone && environment.clonesIn &&
                     environment.clonesIn(environment.temporaryDirectory);
        return *clones;
    };
    for (const std::filesystem::path& url : urls) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(url, error);
        if (error || size <= static_cast<std::uintmax_t>(kThresholdBytes)) continue;
        const std::optional<std::uint64_t> volume = environment.volumeOf ? environment.volumeOf(url) : std::nullopt;
        // On one volume whose file system clones, the copy is a clone, whatever the size.
        if (temporary && volume && *temporary == *volume && volumeClones()) continue;
        large.push_back({url, static_cast<std::int64_t>(size)});
    }
    return large;
}

} // namespace tw
