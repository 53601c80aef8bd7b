#pragma once

#include "Persistence/BatchGroups/BatchGroupsRepositoryProtocol.h"

#include <memory>
#include <string_view>

namespace tw {

// The batch groups as features reach them: the one file-backed repository over
// "batches.json" in Application Support when live; a fresh, empty in-memory
// repository for every test and preview that asks, so none touches the user's file.
struct BatchGroupsRepositoryKey {
    using Value = std::shared_ptr<BatchGroupsRepositoryProtocol>;
    static constexpr std::string_view name = "batchGroupsRepository";
    static Value liveValue();
    static Value testValue();
    static Value previewValue();
};

} // namespace tw
