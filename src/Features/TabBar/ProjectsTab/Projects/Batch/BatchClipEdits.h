#pragma once

#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/Date.h"

#include <optional>
#include <vector>

namespace tw {

// Writes an edited member into the list, replacing its entry or appending it.
// True when its crop changed (always for a new entry): the crop then goes
// along to the members that follow the look.
bool storeEditedBatchClip(const ProjectData& edited, std::vector<ProjectData>& projects);

struct LeftBatchClip {
    ProjectData project;
    bool gradeChanged = true;
};

// A member the editor left, ready to be stored: stamped `now` only when its
// grade differs from the stored one, else keeping the stored edit date; and
// with the stored thumbnail, since the editor's is not the rendered one.
LeftBatchClip takeLeftBatchClip(const ProjectData& left, const ProjectData* stored, Date now);

// The member with its full-size still at most 1980 pixels on the longer side
// for a clip, 720 for a photo, and its preview at most 720, so a large batch
// stays small in memory. None when neither still gets smaller.
std::optional<ProjectData> compactedBatchClipImages(const ProjectData& project);

// Puts the compacted stills into the listed project, each only while the
// listed one is still the still that was compacted, so a thumbnail rendered
// meanwhile is kept. False when the project is not listed.
bool applyCompactedBatchImages(const ProjectData& before, const ProjectData& after,
                               std::vector<ProjectData>& projects);

} // namespace tw
