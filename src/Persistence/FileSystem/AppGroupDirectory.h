#pragma once

#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Bundle.h"

#include <filesystem>
#include <optional>

namespace tw {

// The folder where imports handed over by the programs of the app group wait:
// "PendingImports" in the group's shared container. None when the bundle names
// no group ("AppGroupIdentifier" missing, not text or empty) or the group has no
// container. The folder is not created here; the store makes it when it first
// places a file.
std::optional<std::filesystem::path> pendingImportsAppGroupDirectory(const Bundle& bundle, const AppPaths& paths);

} // namespace tw
