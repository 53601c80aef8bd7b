#pragma once

#include "Common/Utils/MediaImport/FilesImportError.h"
#include "Common/Utils/MediaImport/ImportFailureKind.h"
#include "Common/Utils/MediaImport/LargeCopy.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tw {

// The actions of the import from Files (ProjectsReducer::FilesImportAction).
namespace FilesImportActions {
struct filesTapped { bool isBatch = false; };
struct filesPicked { std::vector<std::filesystem::path> value; };
struct largeCopiesFound { std::vector<LargeCopy> value; };
struct fileStarted {
    std::int64_t index = 0;
    bool isPhoto = false;
    bool isICloud = false;
    std::optional<std::int64_t> fileSize;
};
struct fileProgress { double value = 0; };
// `kind` is the cause in the user's words; `fileSize` what the file needed, when its copy had started.
struct fileFailed {
    std::string fileName;
    FilesImportFailure error;
    ImportFailureKind kind = ImportFailureKind::other;
    std::optional<std::int64_t> fileSize;
};
struct largeCopyConfirmed {};
struct largeCopyDeclined {};
struct slow {};
struct cancelTapped {};
struct copyFinished {};
} // namespace FilesImportActions

using FilesImportAction =
    std::variant<FilesImportActions::filesTapped, FilesImportActions::filesPicked, FilesImportActions::largeCopiesFound,
                 FilesImportActions::fileStarted, FilesImportActions::fileProgress, FilesImportActions::fileFailed,
                 FilesImportActions::largeCopyConfirmed, FilesImportActions::largeCopyDeclined,
                 FilesImportActions::slow, FilesImportActions::cancelTapped, FilesImportActions::copyFinished>;

} // namespace tw
