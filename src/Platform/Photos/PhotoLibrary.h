#pragma once

#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Photos/PhotoAsset.h"
#include "Platform/Photos/PhotoAuthorizationStatus.h"
#include "Platform/Photos/PhotoLibraryError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The photo library on the desktop: pictures go into the user's Pictures
// folder and movies into the Videos folder that AppPaths names (both under
// TINTWELL_HOME when it is set). Authorisation is a stored setting per access
// level. There is no system prompt: requesting authorisation answers with the
// choice the app stored beforehand (its own consent question, or a test),
// authorised when it stored none, since these folders are the user's own.
//
// Adding never overwrites: a name that is taken gets " 2", " 3", ... before
// its extension, and a file appears under its final name only once complete.
// Safe to use from any thread.
class PhotoLibrary {
public:
    PhotoLibrary(AppPaths paths, UserDefaults& defaults);
    // Over AppPaths::shared() and the standard user defaults.
    static PhotoLibrary& shared();

    PhotoAuthorizationStatus authorizationStatus(PhotoAccessLevel level) const;
    // Not determined: takes the stored choice, keeps it as the status and
    // returns it. Otherwise the status as it stands.
    PhotoAuthorizationStatus requestAuthorization(PhotoAccessLevel level);
    // The answer the next request gets.
    std::expected<void, FileError> setAuthorizationChoice(PhotoAuthorizationStatus choice);
    std::expected<void, FileError> setAuthorizationStatus(PhotoAccessLevel level, PhotoAuthorizationStatus status);

    // Creation requests. The file is copied (or moved, when `moveFile`) into the
    // folder of its type, which its extension decides.
    std::expected<PhotoAsset, PhotoLibraryError> createAsset(PhotoMediaType type, const std::filesystem::path& file,
                                                             bool moveFile);
    // Bytes of an encoded picture or movie, named `suggestedName` (a bare file name).
    std::expected<PhotoAsset, PhotoLibraryError> createAsset(PhotoMediaType type, std::span<const std::uint8_t> bytes,
                                                             std::string_view suggestedName);

    // Pictures, then movies, each by file name; hidden files are not listed.
    std::vector<PhotoAsset> assets() const;
    std::vector<PhotoAsset> assets(PhotoMediaType type) const;
    std::optional<PhotoAsset> asset(std::string_view localIdentifier) const;

    std::filesystem::path folder(PhotoMediaType type) const;

private:
    std::expected<void, PhotoLibraryError> checkCanAdd(const std::filesystem::path& file) const;

    AppPaths paths_;
    UserDefaults* defaults_;
};

} // namespace tw
