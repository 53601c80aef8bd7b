#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridItem.h"

#include "Platform/Dependencies/UUIDGenerator.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(ProjectsGridItem, IdentityFollowsTheProjectOrTheGroup) {
    const auto a = ProjectData::make(ProjectType::image("/a.jpg"), UUIDGenerator::numbered(1));
    const auto b = ProjectData::make(ProjectType::image("/b.jpg"), UUIDGenerator::numbered(2));
    const BatchGroup group{UUIDGenerator::numbered(1), "batch", {a.id, b.id}};
    const ProjectsGridItem single{ProjectsGridItem::project{a}};
    const ProjectsGridItem tile{ProjectsGridItem::batch{group, {a, b}}};
    EXPECT_EQ(single.id(), a.id);
    EXPECT_EQ(tile.id(), group.id);
    EXPECT_NE(single, tile) << "same identifier, different case";
    EXPECT_NE(tile, (ProjectsGridItem{ProjectsGridItem::batch{group, {b, a}}})) << "members compare in order";
    EXPECT_EQ(tile, (ProjectsGridItem{ProjectsGridItem::batch{group, {a, b}}}));
}

} // namespace
} // namespace tw
