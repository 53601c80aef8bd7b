#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridItem.h"
#include "Platform/Image/PixelBuffer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw::test {

// Projects and batches as the grid receives them, with just the fields a
// case cares about.
inline ProjectData photo(std::optional<std::int64_t> size = std::nullopt) {
    ProjectData project = ProjectData::make(ProjectType::image("/media/photo.jpg"), UUID::random(),
                                            Date::fromSecondsSince1970(1'700'000'000));
    project.dataSize = size;
    return project;
}

inline ProjectData clip(std::optional<double> seconds, std::optional<TrimRange> trim = std::nullopt) {
    ProjectData project = ProjectData::make(ProjectType::video("/media/clip.mov"), UUID::random(),
                                            Date::fromSecondsSince1970(1'700'000'000));
    project.videoDuration = seconds;
    project.trim = trim;
    return project;
}

inline TrimRange trimmed(std::int64_t startSeconds, std::int64_t endSeconds) {
    return TrimRange{MediaTime::make(startSeconds * 600, 600), MediaTime::make(endSeconds * 600, 600)};
}

// A one-colour still, so a case can tell whose preview a tile shows.
inline SharedImage still(float red, float green, float blue, int width = 8, int height = 6) {
    PixelBuffer pixels(width, height);
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        pixels.rgba[i] = red;
        pixels.rgba[i + 1] = green;
        pixels.rgba[i + 2] = blue;
        pixels.rgba[i + 3] = 1;
    }
    return std::make_shared<const PixelBuffer>(std::move(pixels));
}

inline ProjectsGridItem::batch batchOf(std::vector<ProjectData> members, std::string name = "Summer") {
    BatchGroup group;
    group.id = UUID::random();
    group.name = std::move(name);
    for (const auto& member : members) group.memberIDs.push_back(member.id);
    return {group, std::move(members)};
}

} // namespace tw::test
