#pragma once

#include "Common/Utils/MediaImport/FilesImportError.h"
#include "Common/Utils/MediaImport/ImportFailureKind.h"
#include "Common/Utils/MediaImport/MediaImportFailure.h"
#include "Persistence/PendingImports/PendingImportStoreError.h"
#include "Platform/Foundation/FileError.h"

#include <filesystem>

namespace tw {

// A file-system error met while importing `source`: a lack of space is one
// whichever file it came from; a refusal is about reading when it names the
// user's own file, and about writing when it names one of the program's.
ImportFailureKind importFailureKind(const FileError& error, const std::filesystem::path& source = {});
ImportFailureKind importFailureKind(const FilesImportFailure& failure, const std::filesystem::path& source);
ImportFailureKind importFailureKind(const PendingImportStoreError& failure, const std::filesystem::path& source);
// The projects store's refusal of the new project: a full disk is the same
// lack of space whether the store's write or a still's met it.
ImportFailureKind importFailureKind(const ProjectStoreError& failure);
ImportFailureKind importFailureKind(const MediaImportFailure& failure);

} // namespace tw
