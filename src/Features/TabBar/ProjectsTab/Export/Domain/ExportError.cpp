#include "Features/TabBar/ProjectsTab/Export/Domain/ExportError.h"

namespace tw {

ExportError ExportError::missingExportFile(const std::filesystem::path& file) {
    return {std::string(kMissingFileDomain), -1, "Exported file doesn't exist at path: " + file.string(), false};
}

ExportError ExportError::cancelled() { return {"Tintwell.Cancellation", 0, "Cancelled", true}; }

} // namespace tw
