#pragma once

#include "Common/Utils/MediaImport/ImportFailures.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/LargeCopyWarning.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tw {

// Progress of an import from Files.
struct FilesImportStatus {
    std::vector<std::filesystem::path> files;
    // Present while the user is asked to confirm copying these large files.
    std::optional<LargeCopyWarning> largeCopyWarning;
    std::int64_t index = 0;
    bool isPhoto = false;
    bool isICloud = false;
    std::optional<double> progress;
    std::optional<std::int64_t> fileSize;
    bool showsDetail = false;
    ImportFailures failures;
    friend bool operator==(const FilesImportStatus&, const FilesImportStatus&) = default;
};

} // namespace tw
