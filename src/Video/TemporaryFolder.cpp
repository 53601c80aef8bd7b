/*
 * Creates scratch folders with random UUID names under the caches folder and deletes them again,
 * given a file inside one. Deletion goes ahead only after the name, the folder type and the
 * location have all been checked.
 */
#include "Video/TemporaryFolder.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/UUID.h"

namespace tw {

namespace fs = std::filesystem;

fs::path temporaryArea(const AppPaths& paths) { return paths.caches() / "Temporary"; }

std::expected<fs::path, FileError> makeTemporaryFolder(const AppPaths& paths) {
    const fs::path folder = temporaryArea(paths) / UUID::random().uuidString();
    if (auto made = createDirectories(folder); !made) return std::unexpected(made.error());
    return folder;
}

bool removeContainingFolder(const fs::path& file, const AppPaths& paths) {
    // Normalizing first resolves ".." in the text, so the parent is the folder the path really
    // names.
    const fs::path folder = file.lexically_normal().parent_path();
    if (folder.empty() || !UUID::fromString(folder.filename().string())) return false;
    std::error_code ec;
    // A link named like one of ours must not lead the deletion elsewhere.
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return false;
    // Both sides are canonicalized, so a link higher up in the caches path does not make equal
    // folders compare as different.
    const fs::path area = fs::weakly_canonical(temporaryArea(paths), ec);
    if (ec) return false;
    const fs::path parent = fs::weakly_canonical(folder.parent_path(), ec);
    if (ec || parent != area) return false;
    fs::remove_all(folder, ec);
    return !ec;
}

} // namespace tw
