#pragma once

#include "Persistence/Records/ProjectData.h"

#include <string>

namespace tw {

// Announces a project that was just imported; tapping it opens the project.
struct ImportBanner {
    ProjectData project;
    std::string fileName;

    friend bool operator==(const ImportBanner&, const ImportBanner&) = default;
};

} // namespace tw
