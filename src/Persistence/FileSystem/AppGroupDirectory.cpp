/*
 * Finds the app group's import folder in two steps, group name and then container, and gives
 * nothing as soon as either is missing.
 */
#include "Persistence/FileSystem/AppGroupDirectory.h"

namespace tw {

std::optional<std::filesystem::path> pendingImportsAppGroupDirectory(const Bundle& bundle, const AppPaths& paths) {
    const std::optional<std::string> group = bundle.appGroupIdentifier();
    if (!group) return std::nullopt;
    const std::optional<std::filesystem::path> container = paths.containerForApplicationGroup(*group);
    if (!container) return std::nullopt;
    return *container / "PendingImports";
}

} // namespace tw
