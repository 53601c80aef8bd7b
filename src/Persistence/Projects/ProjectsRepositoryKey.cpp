/*
 * Hands out the projects repository: the live one is built on the first call and kept in a
 * function-local static, so later calls return the same pointer, while the other two build a fresh
 * scratch repository at every call.
 */
#include "Persistence/Projects/ProjectsRepositoryKey.h"

#include "Persistence/Projects/ProjectsStore.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Services/CrashReporter.h"

namespace tw {

ProjectsRepositoryKey::Value ProjectsRepositoryKey::liveValue() {
    static const Value shared = projects_store::makeLiveRepository(AppPaths::shared(), CrashReporter::shared());
    return shared;
}

ProjectsRepositoryKey::Value ProjectsRepositoryKey::testValue() { return projects_store::makeScratchRepository(); }

ProjectsRepositoryKey::Value ProjectsRepositoryKey::previewValue() { return projects_store::makeScratchRepository(); }

} // namespace tw
