/*
 * Maps an asset name to an image file by trying the stem with each extension in the assets folder,
 * and remembers the answer, found or not, under the name as it was asked.
 */
#include "Platform/Foundation/AssetCatalog.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileName.h"

namespace tw {

AssetCatalog::AssetCatalog(std::filesystem::path assetsFolder) : folder_(std::move(assetsFolder)) {}

const AssetCatalog& AssetCatalog::shared() {
    static const AssetCatalog catalog(Bundle::main().resourceRoot() / "Assets");
    return catalog;
}

std::string AssetCatalog::fileStem(std::string_view name) {
    std::string stem;
    stem.reserve(name.size());
    for (char c : name) {
        if (c == ',') continue;
        stem += c == ' ' ? '_' : c;
    }
    return stem;
}

std::optional<std::filesystem::path> AssetCatalog::imagePath(std::string_view name) const {
    // Held across the disk checks as well, so two threads asking for the same new name do not both
    // search.
    std::lock_guard guard(mutex_);
    if (const auto it = resolved_.find(name); it != resolved_.end()) return it->second;
    std::optional<std::filesystem::path> found;
    const std::string stem = fileStem(name);
    if (isBareFileName(stem)) {
        for (const char* extension : {".svg", ".png"}) {
            std::error_code ec;
            const std::filesystem::path candidate = folder_ / (stem + extension);
            if (std::filesystem::is_regular_file(candidate, ec)) {
                found = candidate;
                break;
            }
        }
    }
    // A miss is stored as an empty optional, so a file added later stays unseen by this catalogue.
    resolved_.emplace(std::string(name), found);
    return found;
}

} // namespace tw
