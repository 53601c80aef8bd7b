#pragma once

#include "Persistence/Records/PresetData.h"
#include "Persistence/Records/ProjectData.h"

#include <optional>
#include <string>

namespace tw {

// Field-by-field comparison for tests, where the records' own equality is
// deliberately partial (a project compares only its identity, preview, edit
// date, duration, size and trim). Gives the path of the first member that
// differs ("editCollection[3]", "stabilization.analysis.dx"), or nothing when
// every member agrees. Stills are compared as objects and curve points by x
// and y, as the values themselves define them; an analysis is compared by all
// of its fields, not only by its id.
std::optional<std::string> firstDifference(const ProjectData& a, const ProjectData& b);
std::optional<std::string> firstDifference(const PresetData& a, const PresetData& b);
std::optional<std::string> firstDifference(const StabilizationState& a, const StabilizationState& b);

template <typename T>
bool deepEqual(const T& a, const T& b) {
    return !firstDifference(a, b).has_value();
}

} // namespace tw
