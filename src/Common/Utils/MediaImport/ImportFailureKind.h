#pragma once

#include "Common/Utils/MediaImport/FilesImportError.h"
#include "Common/Utils/MediaImport/MediaImportFailure.h"
#include "Persistence/PendingImports/PendingImportStoreError.h"
#include "Platform/Foundation/FileError.h"

#include <filesystem>

namespace tw {

// What the user is told about one file that could not be imported: the cause
// in their words, whichever step of the import met it.
enum class ImportFailureKind {
    unsupported, // not a kind of photo or video the program takes
    damaged,     // a clip that does not play through: cut short, or damaged
    noSpace,     // the disk (or the user's quota) filled
    cannotWrite, // a folder the program keeps its media in cannot be written
    unreadable,  // not a readable file: missing, a folder, a link that leads nowhere
    other,
};

// A file-system error met while importing `source`: a lack of space is one
// whichever file it came from; a refusal is about reading when it names the
// user's own file, and about writing when it names one of the program's.
ImportFailureKind importFailureKind(const FileError& error, const std::filesystem::path& source = {});
ImportFailureKind importFailureKind(const FilesImportFailure& failure, const std::filesystem::path& source);
ImportFailureKind importFailureKind(const PendingImportStoreError& failure, const std::filesystem::path& source);
ImportFailureKind importFailureKind(const MediaImportFailure& failure);

} // namespace tw
