#pragma once

#include "Persistence/Records/ProjectData.h"
#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/UUID.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tw {

// What the grid's tiles show, worked out from the records alone, so a screen
// and its tests agree on every text and mark without drawing anything.

// The selection mode of the projects screen, as the tiles read it.
struct GridSelection {
    bool isSelecting = false;
    std::set<UUID> selectedProjectIDs;
    friend bool operator==(const GridSelection&, const GridSelection&) = default;
};

// The clip's length, cut short by its trim; none for a photo.
std::optional<double> effectiveDuration(const ProjectData& project);

bool isProjectSelected(const ProjectData& project, const std::set<UUID>& selected);
// Every member is selected; a batch without members never is.
bool isBatchSelected(const std::vector<ProjectData>& members, const std::set<UUID>& selected);

// The member whose preview stands for the batch: the cover while it is among
// the batch's ids, else the first id; the first member when no member matches.
const ProjectData* batchCover(const BatchGroup& group, const std::vector<ProjectData>& members);

// The members' effective durations, in member order, skipping those without.
std::vector<double> clipDurations(const std::vector<ProjectData>& members);
// Their sum, only when there are members and each has a duration.
std::optional<double> totalDuration(const std::vector<ProjectData>& members);

enum class BatchMediaKind { photos, clips };
// Photos when the first member is a photo; clips otherwise, also when empty.
BatchMediaKind batchMediaKind(const std::vector<ProjectData>& members);

// "1 clip", "3 photos": the count text of the batch's caption label.
std::string batchCountText(const std::vector<ProjectData>& members);
// The caption's accessible text: the name, a comma, the count text.
std::string batchCaptionAccessibleText(const BatchGroup& group, const std::vector<ProjectData>& members);
// The stack badge's accessible text.
std::string batchBadgeAccessibleText(std::size_t memberCount);

// "dd.MM" of the creation date, in local time.
std::string captionDateText(Date date);
// The size by formattedByteCount, "N/A" when unknown.
std::string captionSizeText(std::optional<std::int64_t> bytes);

} // namespace tw
