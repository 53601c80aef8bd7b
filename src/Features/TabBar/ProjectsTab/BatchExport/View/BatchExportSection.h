#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportAction.h"

#include <functional>

namespace tw {

// How a section of the batch export sheet reaches the store: it sends view
// actions and is redrawn by the sheet, which observes the state.
using BatchExportSend = std::function<void(BatchExportAction)>;

} // namespace tw
