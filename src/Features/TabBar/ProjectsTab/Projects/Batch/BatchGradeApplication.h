#pragma once

#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/UUID.h"
#include "Rendering/Crop/Rect2D.h"

#include <map>
#include <span>
#include <vector>

namespace tw {

using BatchFrameSizes = std::map<UUID, Size2D>;

// What spreading a look over batch members changed.
struct BatchGradeApplication {
    std::vector<ProjectData> changed; // stamped and already written into the list, in target order
    std::vector<UUID> waiting;        // targets whose crop waits for a frame size
};

// Writes `look`'s shared look (and, with `includesCrop`, its crop refitted to
// each target's frame) into the listed targets. Only projects whose look or
// crop really changes are stamped with `editDate` and reported; a target
// without a project is skipped. A target whose frame size is not known yet
// keeps its own crop and waits; when its look is already the same, nothing is
// written for it until the size arrives.
BatchGradeApplication applyGradeToBatch(const ProjectData& look, std::span<const UUID> targets, bool includesCrop,
                                        Date editDate, std::vector<ProjectData>& projects,
                                        const BatchFrameSizes& frames);

} // namespace tw
