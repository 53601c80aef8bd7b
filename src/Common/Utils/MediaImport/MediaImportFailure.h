#pragma once

#include "Common/Utils/MediaImport/MediaImportError.h"
#include "Persistence/Projects/ProjectStoreError.h"
#include "Platform/Foundation/FileError.h"

#include <string>
#include <variant>

namespace tw {

// What ended the import of one parked item: the importer's own verdict on
// the media, the file system's error when the file could not be moved, or the
// projects store's when the project could not be saved.
using MediaImportFailure = std::variant<MediaImportError, FileError, ProjectStoreError>;

std::string describe(const MediaImportFailure& failure);

} // namespace tw
