#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The named images of the app's asset catalogue: files in the bundle's Assets
// folder. An asset's file is its name with spaces as underscores and commas
// dropped ("Plus, Minus" is Assets/Plus_Minus.svg), SVG preferred over PNG.
class AssetCatalog {
public:
    explicit AssetCatalog(std::filesystem::path assetsFolder);

    // Over <main bundle>/Assets, made on first use.
    static const AssetCatalog& shared();

    // The image file of an asset; none when the catalogue has no such image.
    // Each name is resolved once and remembered.
    std::optional<std::filesystem::path> imagePath(std::string_view name) const;

    static std::string fileStem(std::string_view name);

private:
    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::optional<std::filesystem::path>, std::less<>> resolved_;
};

} // namespace tw
