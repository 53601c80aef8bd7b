#pragma once

#include "Persistence/Records/ProjectData.h"

namespace tw {

// A grade copied from one project, ready to be pasted onto others.
struct CopiedGrade {
    ProjectData look; // the project it was copied from, without its stills and masks
    bool isVideo = false;

    // The same kind, copied from the same project, with the same shared look:
    // what the copy carries beyond that (crop, trim) is never pasted.
    friend bool operator==(const CopiedGrade& a, const CopiedGrade& b);
};

} // namespace tw
