#include "Rendering/LutLibraryEnvironment.h"

#include "Platform/Foundation/AppPaths.h"

namespace tw {

LutLibraryEnvironment LutLibraryEnvironment::live() {
    // The shared service lives for the whole process; the pointer only borrows it.
    std::shared_ptr<const FileManagerService> files(std::shared_ptr<void>{}, &FileManagerService::shared());
    return LutLibraryEnvironment{Bundle::main(), std::move(files), AppPaths::shared().caches(), Date::now};
}

} // namespace tw
