#pragma once

#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/UUID.h"

#include <variant>
#include <vector>

namespace tw {

// One tile of the projects grid (ProjectsReducer::GridItem): a project, or a
// batch shown as one tile with the members that still exist, in the batch's
// order. A batch tile is identified by its group, so it keeps its identity
// while its members change.
struct ProjectsGridItem {
    struct project {
        ProjectData value;
        friend bool operator==(const project&, const project&) = default;
    };
    struct batch {
        BatchGroup group;
        std::vector<ProjectData> members;
        friend bool operator==(const batch&, const batch&) = default;
    };

    std::variant<project, batch> value;

    const UUID& id() const {
        if (const auto* single = std::get_if<project>(&value)) return single->value.id;
        return std::get<batch>(value).group.id;
    }

    // By case and payload: a project tile never equals a batch tile.
    friend bool operator==(const ProjectsGridItem&, const ProjectsGridItem&) = default;
};

} // namespace tw
