/*
 * Turns project and batch records into the durations, selection marks, cover choice and caption
 * texts that tiles show. The functions keep no state and build on one another: totalDuration adds
 * up what clipDurations gathered through effectiveDuration, and the batch count text takes its
 * photo or clip wording from batchMediaKind. Members come as a list apart from their group, so a
 * group may name ids that the list lacks.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsGridValues.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/Formatters.h"
#include "UI/Core/LocalizedFormat.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace tw {

std::optional<double> effectiveDuration(const ProjectData& project) {
    if (!project.videoDuration) return std::nullopt;
    const double clip = *project.videoDuration;
    if (!project.trim) return clip;
    // The trim can only shorten: a 10-second clip trimmed from 2 to 5 gives 3, while a trim from 0
    // to 12 still gives 10.
    return std::min(clip, project.trim->end.seconds() - project.trim->start.seconds());
}

bool isProjectSelected(const ProjectData& project, const std::set<UUID>& selected) {
    return selected.contains(project.id);
}

bool isBatchSelected(const std::vector<ProjectData>& members, const std::set<UUID>& selected) {
    // all_of holds for an empty list, so the empty batch is ruled out first.
    return !members.empty() &&
           std::ranges::all_of(members, [&](const ProjectData& member) { return selected.contains(member.id); });
}

// The result points into members, so it holds only while that list is neither changed nor
// destroyed.
const ProjectData* batchCover(const BatchGroup& group, const std::vector<ProjectData>& members) {
    if (members.empty()) return nullptr;
    std::optional<UUID> wanted;
    if (group.coverID && std::ranges::find(group.memberIDs, *group.coverID) != group.memberIDs.end())
        wanted = group.coverID;
    else if (!group.memberIDs.empty())
        wanted = group.memberIDs.front();
    if (wanted) {
        const auto match = std::ranges::find(members, *wanted, &ProjectData::id);
        if (match != members.end()) return &*match;
    }
    // With ids A, B, C and cover B, but a list of only C and A, B is wanted and not found, so C is
    // returned and not the first id, A.
    return &members.front();
}

std::vector<double> clipDurations(const std::vector<ProjectData>& members) {
    std::vector<double> durations;
    for (const auto& member : members)
        if (const auto duration = effectiveDuration(member)) durations.push_back(*duration);
    return durations;
}

std::optional<double> totalDuration(const std::vector<ProjectData>& members) {
    const auto durations = clipDurations(members);
    // clipDurations drops members without a duration, so a shorter list means the sum would be
    // partial: one photo among clips gives none.
    if (members.empty() || durations.size() != members.size()) return std::nullopt;
    double total = 0;
    for (const double d : durations) total += d;
    return total;
}

BatchMediaKind batchMediaKind(const std::vector<ProjectData>& members) {
    return !members.empty() && !members.front().type.isVideo() ? BatchMediaKind::photos
                                                                          : BatchMediaKind::clips;
}

std::string batchCountText(const std::vector<ProjectData>& members) {
    const auto count = std::to_string(members.size());
    const bool photos = batchMediaKind(members) == BatchMediaKind::photos;
    if (members.size() == 1) return photos ? localized("projects.batch.count_photo") : localized("projects.batch.count_clip");
    return formatLocalized(photos ? localized("projects.batch.count_photos") : localized("projects.batch.count_clips"),
                           {count});
}

std::string batchCaptionAccessibleText(const BatchGroup& group, const std::vector<ProjectData>& members) {
    return group.name + ", " + batchCountText(members);
}

std::string batchBadgeAccessibleText(std::size_t memberCount) {
    return formatLocalized(localized("projects.batch.accessibility_label"), {std::to_string(memberCount)});
}

std::string captionDateText(Date date) {
    // floor keeps times before 1970 in their own second: -0.5 becomes -1, where a plain cast would
    // give 0.
    const auto seconds = static_cast<std::time_t>(std::floor(date.secondsSince1970()));
    std::tm parts{};
    if (::localtime_r(&seconds, &parts) == nullptr) return "--.--";
    char text[8];
    std::strftime(text, sizeof text, "%d.%m", &parts);
    return text;
}

std::string captionSizeText(std::optional<std::int64_t> bytes) {
    return bytes ? formattedByteCount(*bytes) : "N/A";
}

} // namespace tw
