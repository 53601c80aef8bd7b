#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSession.h"

namespace tw {

BatchStripState BatchSession::makeStripState() const {
    BatchStripState strip;
    strip.syncLook = syncLook;
    std::optional<UUID> cover = coverID && projects.contains(*coverID) ? coverID : std::nullopt;
    if (!cover && !projects.empty()) cover = projects.front().id;
    strip.clips.reserve(projects.size());
    for (const ProjectData& project : projects) {
        strip.clips.push_back({.id = project.id,
                               .thumbnail = project.previewImage ? project.previewImage : project.resizedImage,
                               .isVideo = project.type.isVideo(),
                               .isCurrent = project.id == currentID,
                               .isCover = cover == project.id,
                               .hasOwnLook = ownLookIDs.contains(project.id)});
    }
    return strip;
}

} // namespace tw
