#include "BatchTestSupport.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipMenu.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace bca = batch_clip_action;

// A, B, C, D sharing a look, C keeping its own; the editor shows A.
class BatchClipMenuTest : public ::testing::Test {
protected:
    UUID a = UUID::random(), b = UUID::random(), c = UUID::random(), d = UUID::random();
    BatchGroup group = test::groupOf({a, b, c, d}, true, {c});
};

TEST_F(BatchClipMenuTest, SelectionKeepsMembersInRequestOrder) {
    EXPECT_EQ(selectedBatchMembers(group, std::vector<UUID>{d, UUID::random(), b}), (std::vector<UUID>{d, b}));
    EXPECT_TRUE(selectedBatchMembers(group, std::vector<UUID>{UUID::random()}).empty());
}

TEST_F(BatchClipMenuTest, PastingSpreadsOverFollowers) {
    struct Case {
        const char* name;
        std::vector<UUID> base;
        bool photos;
        bool sync;
        std::vector<UUID> targets;
        std::vector<UUID> writeList;
        bool editor;
    };
    const std::vector<Case> cases{
        {"clips, onto a follower", {b}, false, true, {a, b, d}, {}, true},
        {"photos, onto a follower", {b}, true, true, {a, b, d}, {a, b, d}, true},
        {"onto an own-look clip", {c}, false, true, {c}, {c}, false},
        {"to all clips", {a, b, c, d}, false, true, {a, b, c, d}, {c}, true},
        {"no shared look", {b}, false, false, {b}, {b}, false},
        {"no shared look, the shown clip among them", {a, b}, false, false, {a, b}, {b}, true},
    };
    for (const Case& k : cases) {
        group.syncLook = k.sync;
        const BatchPastePlan plan = planBatchPaste(group, k.base, a, k.photos);
        EXPECT_EQ(plan.targets, k.targets) << k.name;
        EXPECT_EQ(plan.writeList, k.writeList) << k.name;
        EXPECT_EQ(plan.editorTakesGrade, k.editor) << k.name;
    }
}

TEST_F(BatchClipMenuTest, OwnLookSourceIsTheFirstFollowerNotGivingUpItsLook) {
    group.ownLookIDs = {};
    EXPECT_EQ(ownLookSource(group, a, std::vector<UUID>{c}), a) << "the shown clip first";
    EXPECT_EQ(ownLookSource(group, a, std::vector<UUID>{a, c}), b);
    EXPECT_EQ(ownLookSource(group, c, std::vector<UUID>{a, b, c, d}), c) << "all selected: the first follower";
    group.syncLook = false;
    EXPECT_EQ(ownLookSource(group, a, std::vector<UUID>{c}), std::nullopt);
}

TEST_F(BatchClipMenuTest, MovesStopAtTheEnds) {
    struct Case {
        const char* name;
        UUID subject;
        BatchClipAction action;
        std::optional<std::vector<UUID>> members;
    };
    const std::vector<Case> cases{
        {"left", c, bca::moveLeft{}, std::vector<UUID>{a, c, b, d}},
        {"right", a, bca::moveRight{}, std::vector<UUID>{b, a, c, d}},
        {"to start", c, bca::moveToStart{}, std::vector<UUID>{c, a, b, d}},
        {"to end", b, bca::moveToEnd{}, std::vector<UUID>{a, c, d, b}},
        {"first left", a, bca::moveLeft{}, std::nullopt},
        {"last right", d, bca::moveRight{}, std::nullopt},
        {"last to end", d, bca::moveToEnd{}, std::nullopt},
        {"first to start", a, bca::moveToStart{}, std::nullopt},
        {"not a member", UUID::random(), bca::moveLeft{}, std::nullopt},
        {"not a move", b, bca::makeCover{}, std::nullopt},
    };
    for (const Case& k : cases) EXPECT_EQ(movedBatchMembers(group, k.subject, k.action), k.members) << k.name;
}

TEST_F(BatchClipMenuTest, RemovingLeavesABatchOnlyWithTwoMembers) {
    const auto kept = withoutBatchMembers(group, std::vector<UUID>{c, a});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->memberIDs, (std::vector<UUID>{b, d}));
    EXPECT_TRUE(kept->ownLookIDs.empty());
    EXPECT_FALSE(withoutBatchMembers(*kept, std::vector<UUID>{b}));
}

TEST(BatchClipMenu, CropCarriedToTheShownClipNeedsBothFrameSizes) {
    ProjectData source = test::clipProject();
    source.crop.aspect = CropAspect::square;
    source.crop.rect = Rect2D::centred({0.5, 0.5}, 0.28125, 0.5);
    const UUID shown = UUID::random();
    EXPECT_FALSE(carriedCrop(source, shown, {{source.id, {1920, 1080}}}));
    const auto crop = carriedCrop(source, shown, {{source.id, {1920, 1080}}, {shown, {1080, 1920}}});
    ASSERT_TRUE(crop);
    EXPECT_NEAR(crop->rect.width, 0.5, 1e-3);
}

TEST(BatchClipboard, CopiedLookCarriesNoStillsOrMasks) {
    ProjectData project = test::clipProject();
    project.previewImage = project.originalImage = project.resizedImage = test::stillOf(2, 2);
    project.masks.push_back(Mask(MaskShape::rectangle));
    project.crop.flipV = true;
    project.trim = TrimRange{MediaTime::make(1, 1), MediaTime::make(3, 1)};
    const ProjectData look = copiedLook(project);
    EXPECT_FALSE(look.previewImage || look.originalImage || look.resizedImage);
    EXPECT_TRUE(look.masks.empty());
    EXPECT_TRUE(look.crop.flipV);
    EXPECT_EQ(look.trim, project.trim);
}

} // namespace
} // namespace tw
