#pragma once

#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Image/PixelBuffer.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

inline const Date kEdited = Date::fromSecondsSince1970(1'700'000'000);
inline const Date kLater = Date::fromSecondsSince1970(1'700'000'500);

inline ProjectData clipProject(const std::string& name = "clip.mov") {
    ProjectData project = ProjectData::make(ProjectType::video("/nowhere/" + name), UUID::random(), kEdited);
    project.videoDuration = 10;
    return project;
}

inline ProjectData photoProject(const std::string& name = "photo.jpg") {
    return ProjectData::make(ProjectType::image("/nowhere/" + name), UUID::random(), kEdited);
}

inline std::vector<ProjectData> clips(int count) {
    std::vector<ProjectData> made;
    for (int i = 0; i < count; ++i) made.push_back(clipProject("clip" + std::to_string(i) + ".mov"));
    return made;
}

inline std::vector<UUID> idsOf(const std::vector<ProjectData>& projects) {
    std::vector<UUID> ids;
    for (const ProjectData& p : projects) ids.push_back(p.id);
    return ids;
}

inline BatchGroup groupOf(const std::vector<UUID>& members, bool syncLook = false, std::set<UUID> ownLook = {}) {
    BatchGroup group;
    group.id = UUID::random();
    group.name = "Batch";
    group.memberIDs = members;
    group.syncLook = syncLook;
    group.ownLookIDs = std::move(ownLook);
    return group;
}

inline SharedImage stillOf(int width, int height) {
    return std::make_shared<const PixelBuffer>(PixelBuffer(width, height));
}

// The entry of `option`, made when the project lacks it.
inline EditCollection& entryOf(ProjectData& project, EditOption option) {
    for (EditCollection& entry : project.editCollection)
        if (entry.option == option) return entry;
    project.editCollection.push_back({.option = option});
    return project.editCollection.back();
}

} // namespace tw::test
