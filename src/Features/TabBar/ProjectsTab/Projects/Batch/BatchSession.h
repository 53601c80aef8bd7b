#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchStripState.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/ClipHistory.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Collections/IdentifiedArray.h"
#include "Platform/Foundation/UUID.h"

#include <map>
#include <optional>
#include <set>

namespace tw {

// A batch open in an editor: its members (kept up to date as the user leaves
// each one), the member the user chose last, whether the batch follows one
// look, and the undo history of every member that is not on screen. It has
// no equality on purpose: observers treat every assignment as news.
struct BatchSession {
    IdentifiedArray<ProjectData> projects; // batch order
    UUID currentID;
    bool syncLook = false;
    std::map<UUID, ClipHistory> histories;
    std::optional<UUID> coverID;
    std::set<UUID> ownLookIDs;

    // One clip per project, in batch order; the cover falls back to the first member.
    BatchStripState makeStripState() const;
};

} // namespace tw
