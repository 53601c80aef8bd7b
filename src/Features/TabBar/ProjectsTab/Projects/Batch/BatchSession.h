#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchStripState.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/ClipHistory.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Collections/IdentifiedArray.h"
#include "Platform/Foundation/UUID.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tw {

// A batch open in an editor: its members (kept up to date as the user leaves
// each one), the member the user chose last, whether the batch follows one
// look, and the undo history of every member that is not on screen. It has
// no equality on purpose: observers treat every assignment as news, and the
// projects feature asks differsForEditor before it hands a rebuilt one over.
struct BatchSession {
    IdentifiedArray<ProjectData> projects; // batch order; members without a project left out
    UUID currentID;
    bool syncLook = false;
    std::map<UUID, ClipHistory> histories;
    std::optional<UUID> coverID; // the batch's effective cover
    std::set<UUID> ownLookIDs;
    UUID groupID;
    bool canPasteGrade = false; // the clipboard holds a grade of this batch's media kind
    std::string itemNoun = "photo";
    std::int64_t memberCount = 0;
    bool isRenderingThumbnails = false;

    // One clip per project, in batch order; the cover falls back to the first member.
    BatchStripState makeStripState() const;

    // Whether an editor holding `held` must take `built`: its members, strip,
    // grades or full-size stills differ. Undo histories are not compared, so a
    // rebuild never disturbs the editor for them alone.
    static bool differsForEditor(const std::optional<BatchSession>& held, const std::optional<BatchSession>& built);
};

} // namespace tw
