#include "BatchTestSupport.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchFrames.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchGradeApplication.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchThumbnails.h"
#include "Support/TemporaryDirectory.h"
#include "Platform/Image/IO/ImageEncoder.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::entryOf;

class BatchGradeTest : public ::testing::Test {
protected:
    std::vector<ProjectData> projects = test::clips(4);
    ProjectData look = [] {
        ProjectData p = test::clipProject("look.mov");
        p.filterDataName = "Portra";
        entryOf(p, EditOption::exposure).intensity = 20;
        CropState square;
        square.aspect = CropAspect::square;
        square.rect = Rect2D::centred({0.5, 0.5}, 0.28125, 0.5);
        p.crop = square;
        return p;
    }();
    BatchFrameSizes frames;

    BatchGradeApplication spread(bool includesCrop, std::vector<UUID> ids) {
        return applyGradeToBatch(look, ids, includesCrop, test::kLater, projects, frames);
    }
};

TEST_F(BatchGradeTest, WritesOnlyTheMembersWhoseLookChanges) {
    BatchLook::apply(look, projects[1]);
    const auto result = spread(false, {projects[0].id, UUID::random(), projects[1].id});
    ASSERT_EQ(test::idsOf(result.changed), std::vector<UUID>{projects[0].id});
    EXPECT_TRUE(result.waiting.empty());
    EXPECT_EQ(projects[0].filterDataName, "Portra") << "the list holds the new look at once";
    EXPECT_EQ(projects[0].editDate, test::kLater);
    EXPECT_EQ(projects[1].editDate, test::kEdited) << "an unchanged member keeps its date";
    EXPECT_EQ(projects[0].crop, CropState{}) << "no crop without includesCrop";

    EXPECT_TRUE(spread(false, {projects[0].id, projects[1].id}).changed.empty()) << "a second paste writes nothing";
}

// With the crop carried: a size known for both sides writes the refitted
// crop; an unknown size writes the look now and leaves the crop waiting.
TEST_F(BatchGradeTest, CarriesTheCropWhereFrameSizesAreKnown) {
    BatchLook::apply(look, projects[0]);
    projects[0].crop = BatchLook::transferCrop(look.crop, {1920, 1080}, {1080, 1920});
    BatchLook::apply(look, projects[1]);
    frames = {{look.id, {1920, 1080}}, {projects[0].id, {1080, 1920}}, {projects[1].id, {1080, 1920}}};

    const auto result = spread(true, {projects[0].id, projects[1].id, projects[2].id, projects[3].id});
    EXPECT_EQ(test::idsOf(result.changed), (std::vector<UUID>{projects[1].id, projects[2].id, projects[3].id}))
        << "a member whose look and crop already match is not written";
    EXPECT_EQ(result.waiting, (std::vector<UUID>{projects[2].id, projects[3].id}));
    EXPECT_TRUE(BatchLook::cropsMatch(projects[1].crop, projects[0].crop));
    EXPECT_EQ(projects[2].crop, CropState{}) << "keeps its own crop until its size is known";
    EXPECT_EQ(projects[2].filterDataName, "Portra");

    const auto planned = planBatchFrameMeasurement(std::vector<UUID>{projects[2].id, projects[3].id, look.id},
                                                   look.id, projects, frames);
    ASSERT_TRUE(planned);
    EXPECT_EQ(test::idsOf(planned->subjects), (std::vector<UUID>{projects[2].id, projects[3].id}))
        << "the look's own size is known and it is not listed";
    EXPECT_EQ(planned->waiting, (std::vector<UUID>{projects[2].id, projects[3].id}));
    EXPECT_FALSE(planBatchFrameMeasurement(std::vector<UUID>{projects[0].id, look.id}, look.id, projects, frames))
        << "every size known: nothing to measure";
}

TEST_F(BatchGradeTest, WaitingCropGoesOnlyToMembersThatStillFollow) {
    projects.push_back(look);
    std::vector<BatchGroup> batches{
        test::groupOf({look.id, projects[0].id, projects[1].id, projects[2].id}, true, {projects[1].id})};
    frames = {{look.id, {1920, 1080}}, {projects[0].id, {1080, 1920}}, {projects[1].id, {1080, 1920}}};
    const std::vector<UUID> waiting{projects[0].id, projects[1].id, projects[2].id, projects[3].id};

    const auto carry = batchCropCarry(look.id, waiting, frames, batches, projects);
    ASSERT_TRUE(carry);
    EXPECT_EQ(carry->source.id, look.id);
    EXPECT_EQ(carry->targets, std::vector<UUID>{projects[0].id})
        << "not the own-look member, not one without a size, not a non-member";

    batches[0].ownLookIDs.insert(look.id);
    EXPECT_FALSE(batchCropCarry(look.id, waiting, frames, batches, projects)) << "the source no longer follows";
    batches[0].ownLookIDs.erase(look.id);
    batches[0].syncLook = false;
    EXPECT_FALSE(batchCropCarry(look.id, waiting, frames, batches, projects));
}

TEST(BatchFrames, MeasuresReadableMediaAndLeavesTheRestOut) {
    test::TemporaryDirectory folder{"tintwell-batch-measure"};
    ASSERT_TRUE(writeJPEG(folder / "a.jpg", PixelBuffer(20, 10)));
    const ProjectData photo = ProjectData::make(ProjectType::image(folder / "a.jpg"));
    const ProjectData missing = ProjectData::make(ProjectType::video(folder / "missing.mov"));
    EXPECT_EQ(measureBatchFrames({photo, missing}, {}), (BatchFrameSizes{{photo.id, {20, 10}}}));

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_TRUE(measureBatchFrames({photo}, stopped.get_token()).empty());
}

TEST(BatchThumbnails, NearestToTheFocusFirst) {
    const std::vector<ProjectData> projects = test::clips(10);
    const ProjectData elsewhere = test::clipProject("elsewhere.mov");
    std::vector<ProjectData> listed = projects;
    listed.push_back(elsewhere);
    const std::vector<BatchGroup> batches{test::groupOf(test::idsOf(projects))};
    const std::set<UUID> stale{projects[0].id, projects[3].id, projects[7].id, elsewhere.id, UUID::random()};

    const auto queue = batchThumbnailQueue(stale, listed, batches, projects[4].id);
    EXPECT_EQ(test::idsOf(queue), (std::vector<UUID>{projects[3].id, projects[7].id, projects[0].id, elsewhere.id}))
        << "ids without a project are dropped; other batches come last";
    EXPECT_EQ(batchThumbnailQueue(stale, listed, batches, std::nullopt).size(), 4u);

    EXPECT_EQ(unrenderedBatchMembers(batches[0], projects[1].id, {projects[0].id, projects[2].id}).front(),
              projects[3].id)
        << "neither the opened member nor rendered ones";
    EXPECT_EQ(unrenderedBatchMembers(batches[0], projects[1].id, {}).size(), 9u);
}

TEST(BatchThumbnails, RetriesOnceAndStopsWhenCancelled) {
    const std::vector<ProjectData> queue = test::clips(3);
    std::map<UUID, int> attempts;
    std::vector<std::string> reports;
    std::stop_source stop;
    const std::function<std::optional<int>(const ProjectData&)> render = [&](const ProjectData& p) -> std::optional<int> {
        const int attempt = ++attempts[p.id];
        if (p.id == queue[0].id) return attempt == 2 ? std::optional<int>(7) : std::nullopt;
        if (p.id == queue[2].id) stop.request_stop();
        return std::nullopt;
    };
    renderBatchThumbnails<int>(
        queue, render, stop.get_token(), [&](const UUID& id, int image) {
            reports.push_back((id == queue[0].id ? "first " : "other ") + std::to_string(image));
        },
        [&](const UUID& id) { reports.push_back(id == queue[1].id ? "second failed" : "other failed"); });
    EXPECT_EQ(reports, (std::vector<std::string>{"first 7", "second failed"}));
    EXPECT_EQ(attempts[queue[1].id], 2);
    EXPECT_EQ(attempts[queue[2].id], 1) << "no retry and no report once cancelled";
}

} // namespace
} // namespace tw
