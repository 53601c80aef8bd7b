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

// The photo library on the desktop: every picture under the user's Pictures
// folder and every movie under the Videos folder that AppPaths names (both
// under TINTWELL_HOME when it is set), subfolders included, as people sort
// their pictures into folders of their own. New assets go into the top of
// the folder of their type. Authorisation is a stored setting per access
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

    // Pictures, then movies, each by identifier: the folder's name and the
    // path inside it ("Pictures/2024/Beach.jpg"). Hidden files and everything
    // inside hidden folders are left out, and links to folders are not followed.
    std::vector<PhotoAsset> assets() const;
    std::vector<PhotoAsset> assets(PhotoMediaType type) const;
    // Identifiers come back from stored records: each part of the path inside
    // the folder must be a bare, visible name.
    std::optional<PhotoAsset> asset(std::string_view localIdentifier) const;
    // The asset of a file picked by path, when it lies inside the library.
    std::optional<PhotoAsset> assetAt(const std::filesystem::path& file) const;

    std::filesystem::path folder(PhotoMediaType type) const;

private:
    std::expected<void, PhotoLibraryError> checkCanAdd(const std::filesystem::path& file) const;

    AppPaths paths_;
    UserDefaults* defaults_;
};

} // namespace tw
