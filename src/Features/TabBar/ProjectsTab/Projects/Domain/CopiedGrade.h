#pragma once

#include "Persistence/Records/ProjectData.h"

namespace tw {

// A grade copied from one project, ready to be pasted onto others.
struct CopiedGrade {
    ProjectData look; // the project it was copied from
    bool isVideo = false;
    friend bool operator==(const CopiedGrade&, const CopiedGrade&) = default;
};

} // namespace tw
