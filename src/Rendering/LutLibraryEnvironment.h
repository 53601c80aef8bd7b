#pragma once

#include "Persistence/FileSystem/FileManagerService.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Date.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace tw {

// Where the look library comes from and where its disk cache goes. The live value
// uses the main bundle, the shared file-manager service, the app's Caches folder
// and the system clock; tests pass folders of their own and a hand-set clock.
struct LutLibraryEnvironment {
    Bundle bundle;
    std::shared_ptr<const FileManagerService> fileManager;
    std::filesystem::path cachesDirectory; // empty: the system reports none, so there is no disk cache
    std::function<Date()> clock = Date::now;

    static LutLibraryEnvironment live();
};

} // namespace tw
