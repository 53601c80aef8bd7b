/*
 * Checks the layout arithmetic of the projects screen: how a fold splits the width into two panes,
 * which grid columns follow from that, and how many items and which media kind the pickers offer.
 * The functions under test take plain values and return plain values, so no window or application
 * is set up. The panes from foldLayout are passed on to the column, padding and size class
 * functions, so a change to the margins shows up in the column test as well.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsScreenLayout.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using Layout = ProjectsScreenLayout;
using Span = Layout::Span;

// An empty `expected` means that the screen keeps its undivided layout.
struct FoldCase {
    std::optional<Span> fold;
    double width;
    std::optional<Layout::FoldPanes> expected;
};

TEST(ProjectsScreenLayout, FoldLayoutNeedsRoomOnBothSides) {
    const std::vector<FoldCase> cases{
        {std::nullopt, 860, std::nullopt},
        // The left pane would start at 0, inside the leading margin.
        {Span{400, 420}, 840, std::nullopt},
        {Span{420, 440}, 860, Layout::FoldPanes{{20, 420}, {440, 840}}},
        {Span{0, 20}, 860, std::nullopt},
        {Span{-10, 20}, 860, std::nullopt},
        {Span{420, 860}, 860, std::nullopt},
        // No room right of the fold once the trailing margin is kept.
        {Span{800, 840}, 860, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Layout::foldLayout(c.fold, c.width), c.expected)
            << (c.fold ? c.fold->first : -1) << "..." << (c.fold ? c.fold->second : -1) << " in " << c.width;
    }
}

TEST(ProjectsScreenLayout, GridColumnsFollowSizeClassesOrTheFold) {
    EXPECT_EQ(Layout::gridColumns(std::nullopt, true).size(), 4u);
    EXPECT_EQ(Layout::gridColumns(std::nullopt, false).size(), 3u);
    for (const auto& column : Layout::gridColumns(std::nullopt, false)) {
        EXPECT_FALSE(column.isFixed);
        EXPECT_EQ(column.width, 10);
        EXPECT_EQ(column.spacing, 16);
    }

    // The panes run from 20 to 420 and from 440 to 840, each 400 wide. Two columns with 16 between
    // them share a pane, so each is (400 - 16) / 2 = 192.
    const auto panes = Layout::foldLayout(Span{420, 440}, 860);
    const auto columns = Layout::gridColumns(panes, false);
    ASSERT_EQ(columns.size(), 4u);
    for (const auto& column : columns) {
        EXPECT_TRUE(column.isFixed);
        EXPECT_EQ(column.width, 192);
    }
    EXPECT_EQ(columns[0].spacing, 16);
    // The second column's spacing bridges the fold itself, 440 - 420 = 20, and the last column has
    // nothing after it to keep apart.
    EXPECT_EQ(columns[1].spacing, 20);
    EXPECT_EQ(columns[2].spacing, 16);
    EXPECT_EQ(columns[3].spacing, std::nullopt);
    EXPECT_EQ(Layout::gridLeadingPadding(panes), 20);
    EXPECT_EQ(Layout::gridLeadingPadding(std::nullopt), 20);
    EXPECT_TRUE(Layout::isRegularWithoutFold(true, std::nullopt));
    EXPECT_FALSE(Layout::isRegularWithoutFold(true, panes));
    EXPECT_FALSE(Layout::isRegularWithoutFold(false, std::nullopt));
}

TEST(ProjectsScreenLayout, MainPickerTakesManyOnlyForANewBatch) {
    EXPECT_EQ(Layout::mainPickerLimit(false, false), 1);
    EXPECT_EQ(Layout::mainPickerLimit(false, true), 20);
    EXPECT_EQ(Layout::mainPickerLimit(true, true), 1);
    EXPECT_EQ(Layout::mainPickerLimit(true, false), 1);
}

std::vector<UUID> ids(std::size_t count) {
    std::vector<UUID> result;
    for (std::size_t i = 0; i < count; ++i) result.push_back(UUID::random());
    return result;
}

TEST(ProjectsScreenLayout, AddClipsOffersTheRoomLeftAndTheBatchKind) {
    // With 18 members a batch has 20 - 18 = 2 places left. At 25 the difference would be negative,
    // and the limit stays at 1.
    BatchGroup eighteen{.id = UUID::random(), .memberIDs = ids(18)};
    BatchGroup full{.id = UUID::random(), .memberIDs = ids(25)};
    BatchGroup empty{.id = UUID::random()};
    const ProjectData photo = ProjectData::make(ProjectType::image("a.jpg"), eighteen.memberIDs.front());
    const ProjectData clip = ProjectData::make(ProjectType::video("b.mov"), full.memberIDs.front());
    const std::vector<BatchGroup> batches{eighteen, full, empty};
    const std::vector<ProjectData> projects{photo, clip};

    EXPECT_EQ(Layout::addClipsSelectionLimit(batches, eighteen.id), 2);
    EXPECT_EQ(Layout::addClipsSelectionLimit(batches, full.id), 1);
    EXPECT_EQ(Layout::addClipsSelectionLimit(batches, UUID::random()), 20);
    EXPECT_EQ(Layout::addClipsSelectionLimit(batches, std::nullopt), 20);

    using Filter = Layout::PickerFilter;
    // The kind comes from a project that belongs to the batch, here matched by the first member
    // ID. Without such a project, or without the batch, the answer is videos.
    EXPECT_EQ(Layout::addClipsFilter(batches, projects, eighteen.id), Filter::images);
    EXPECT_EQ(Layout::addClipsFilter(batches, projects, full.id), Filter::videos);
    EXPECT_EQ(Layout::addClipsFilter(batches, projects, empty.id), Filter::videos);
    EXPECT_EQ(Layout::addClipsFilter(batches, {}, eighteen.id), Filter::videos);
    EXPECT_EQ(Layout::addClipsFilter(batches, projects, UUID::random()), Filter::videos);
}

} // namespace
} // namespace tw
