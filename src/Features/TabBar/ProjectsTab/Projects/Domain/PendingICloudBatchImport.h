#pragma once

#include "Common/Utils/MediaImport/PendingOriginalVideoImport.h"

#include <vector>

namespace tw {

// A batch import waiting for the user's answer about downloading originals
// from the cloud library. Deliberately without equality: every write of it
// counts as a change.
struct PendingICloudBatchImport {
    std::vector<PendingOriginalVideoImport> imports;
    bool isCellular = false;
};

} // namespace tw
