#pragma once

#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/UUID.h"

#include <cstdint>

namespace tw {

// The pending question whether to apply one project's look to its whole batch.
struct BatchSyncConfirmation {
    UUID groupID;
    ProjectData source;       // the project whose look would be applied
    std::int64_t clipCount = 0; // the clips the question speaks of
    friend bool operator==(const BatchSyncConfirmation&, const BatchSyncConfirmation&) = default;
};

} // namespace tw
