#pragma once

#include "Persistence/Records/ProjectData.h"
#include "Persistence/Records/SharedImage.h"

#include <string>

namespace tw {

// One parked item that became a saved project.
struct ImportedMedia {
    ProjectData project;
    std::string originalFileName; // the name the user knows the file by
    SharedImage image;            // the full photo, only when imported for the editor
    bool isPreviewDeferred = false; // a clip saved without preview and duration yet

    // Projects by their own equality, the photo by object.
    friend bool operator==(const ImportedMedia&, const ImportedMedia&) = default;
};

} // namespace tw
