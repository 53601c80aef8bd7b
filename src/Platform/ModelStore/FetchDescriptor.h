#pragma once

#include "Platform/ModelStore/Predicate.h"
#include "Platform/ModelStore/SortDescriptor.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tw {

struct FetchDescriptor {
    std::optional<Predicate> predicate; // none: every record
    std::vector<SortDescriptor> sortBy;
    std::optional<std::int64_t> limit;  // none: no limit
    std::int64_t offset = 0;
};

} // namespace tw
