#pragma once

#include "Persistence/Records/ProjectData.h"
#include "Persistence/Records/SortByType.h"
#include "Persistence/Records/SortOrder.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace tw {

struct ProjectSort {
    SortByType sortBy = SortByType::dateCreated;
    SortOrder order = SortOrder::newestFirst;

    // Whether `a` goes before `b`. Equal dates are not ordered against each
    // other, so a stable sort keeps their relative order.
    bool goesBefore(const ProjectData& a, const ProjectData& b) const;
    void sort(std::vector<ProjectData>& projects) const;

    friend bool operator==(const ProjectSort&, const ProjectSort&) = default;
};

} // namespace tw

// Combines sortBy, then the raw value of order.
template <>
struct std::hash<tw::ProjectSort> {
    std::size_t operator()(const tw::ProjectSort& sort) const noexcept;
};
