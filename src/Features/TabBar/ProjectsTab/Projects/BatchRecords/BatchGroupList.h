#pragma once

#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The batch-groups file: one compact JSON array of groups, in list order.
std::string writeBatchGroupList(std::span<const BatchGroup> groups);

struct BatchGroupListRead {
    std::vector<BatchGroup> groups; // the entries that read, in file order
    std::size_t droppedEntries = 0; // entries that could not be read at all
};

// Fails only when the text is not a JSON array; a single broken entry is
// dropped and counted, so one bad group never costs the others.
json::Result<BatchGroupListRead> readBatchGroupList(
    std::string_view text, const std::function<std::string()>& fallbackName = BatchGroup::localizedFallbackName);

} // namespace tw
