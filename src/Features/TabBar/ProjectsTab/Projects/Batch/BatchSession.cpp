#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSession.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"
#include "Persistence/Projects/ProjectDataModelMapper.h"

#include <algorithm>

namespace tw {

namespace {

std::optional<double> playableLength(const ProjectData& project) {
    if (!project.videoDuration) return std::nullopt;
    if (!project.trim) return project.videoDuration;
    return std::min(*project.videoDuration, (project.trim->end - project.trim->start).seconds());
}

// A listed member holds no preview, so the strip reads its stored one; the
// same file gives the same picture, so strips made again compare equal.
SharedImage thumbnail(const ProjectData& project) {
    if (SharedImage preview = listPreview(project)) return preview;
    return project.resizedImage;
}

bool sameMembers(const BatchSession& a, const BatchSession& b) {
    return std::ranges::equal(a.projects.elements(), b.projects.elements());
}

bool sameGradesAndStills(const BatchSession& a, const BatchSession& b) {
    for (std::size_t i = 0; i < a.projects.size(); ++i) {
        const ProjectData& x = a.projects.atIndex(i);
        const ProjectData& y = b.projects.atIndex(i);
        if (!BatchLook::sameGrade(x, y) || x.originalImage != y.originalImage ||
            x.unreadOriginal != y.unreadOriginal)
            return false;
    }
    return true;
}

} // namespace

BatchStripState BatchSession::makeStripState() const {
    BatchStripState strip;
    strip.syncLook = syncLook;
    strip.groupID = groupID;
    strip.currentID = currentID;
    strip.canPasteGrade = canPasteGrade;
    strip.coverID = coverID;
    strip.itemNoun = itemNoun;
    strip.memberCount = memberCount;
    strip.isRenderingThumbnails = isRenderingThumbnails;
    std::optional<UUID> cover = coverID && projects.contains(*coverID) ? coverID : std::nullopt;
    if (!cover && !projects.empty()) cover = projects.front().id;
    strip.clips.reserve(projects.size());
    for (const ProjectData& project : projects) {
        const bool ownLook = ownLookIDs.contains(project.id);
        strip.clips.push_back({.id = project.id,
                               .thumbnail = thumbnail(project),
                               .isVideo = project.type.isVideo(),
                               .isCurrent = project.id == currentID,
                               .isCover = cover == project.id,
                               .hasOwnLook = ownLook,
                               .followsLook = !ownLook,
                               .length = playableLength(project)});
    }
    return strip;
}

bool BatchSession::differsForEditor(const std::optional<BatchSession>& held,
                                    const std::optional<BatchSession>& built) {
    if (!held || !built) return held.has_value() != built.has_value();
    if (!sameMembers(*held, *built)) return true;
    if (held->makeStripState() != built->makeStripState()) return true;
    return !sameGradesAndStills(*held, *built);
}

} // namespace tw
