#pragma once

#include "Common/Utils/MediaImport/LargeCopy.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tw {

// The question asked before picked files that really copy their bytes are
// imported: which files, how much room there is, and whether they fit.
struct LargeCopyWarning {
    std::vector<LargeCopy> copies;
    // The free bytes the message names; none when the volume cannot be read.
    std::optional<std::int64_t> availableStorage;
    bool fitsInStorage = false;
    friend bool operator==(const LargeCopyWarning&, const LargeCopyWarning&) = default;
};

} // namespace tw
