#pragma once

#include "Persistence/Projects/ProjectsRepositoryProtocol.h"

#include <memory>
#include <string_view>

namespace tw {

// How features reach the projects store. The key sits with the store rather
// than with the app's registrations so that feature logic, which builds
// without Qt, can name it.
//
// live     the one repository on the app's store, made on first use and
//          shared for the whole run;
// test     a repository of its own on an in-memory store that saves like the
//          real one, over a temporary Documents folder: no test reaches the
//          user's projects or files;
// preview  the same as test.
struct ProjectsRepositoryKey {
    using Value = std::shared_ptr<ProjectsRepositoryProtocol>;
    static constexpr std::string_view name = "projectsRepository";

    static Value liveValue();
    static Value testValue();
    static Value previewValue();
};

} // namespace tw
