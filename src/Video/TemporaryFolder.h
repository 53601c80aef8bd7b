#pragma once

#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/FileError.h"

#include <expected>
#include <filesystem>

namespace tw {

// The program's own scratch area for files on their way somewhere else
// (photos before the library takes them, exports before they are saved or
// shared): <Caches>/Temporary. Kept out of the shared /tmp so no other user's
// files or links can end up in it.
std::filesystem::path temporaryArea(const AppPaths& paths = AppPaths::shared());

// A new folder named by a fresh UUID inside the area.
std::expected<std::filesystem::path, FileError> makeTemporaryFolder(const AppPaths& paths = AppPaths::shared());

// Deletes the folder that holds `file`, with everything in it, but only a
// folder this program made with makeTemporaryFolder: a UUID-named real folder
// directly inside the temporary area. Anything else is left alone and false
// returned. Failures are otherwise ignored, as callers have nothing to undo.
bool removeContainingFolder(const std::filesystem::path& file, const AppPaths& paths = AppPaths::shared());

} // namespace tw
