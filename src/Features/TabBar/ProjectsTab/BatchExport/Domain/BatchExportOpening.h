#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"
#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"

#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace tw {

// A member of the batch is still being imported: the sheet cannot open yet.
struct BatchExportPreparing {
    std::string title;
    std::string message;
};

using BatchExportOpening = std::variant<std::monostate, BatchExportPreparing, BatchExportState>;

namespace batch_export {

// What opening the sheet for a stored batch yields: nothing (no such group,
// or none of its members left), the preparing notice, or the sheet's first
// state with the members in batch order (only those in `only` when given).
BatchExportOpening opening(const BatchGroup* group, const std::vector<ProjectData>& projects,
                           const std::vector<UUID>& deferredSharedClipIDs,
                           const std::optional<std::set<UUID>>& only = std::nullopt,
                           BatchExportEncoders encoders = BatchExportEncoders::machine());

// Returns once no batch render holds the gate (it takes the gate and gives it back).
void waitForRenderGate();

} // namespace batch_export

} // namespace tw
