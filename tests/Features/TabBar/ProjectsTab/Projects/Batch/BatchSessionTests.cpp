#include "BatchTestSupport.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchSessionBuilder.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

class BatchSessionTest : public ::testing::Test {
protected:
    std::vector<ProjectData> projects = test::clips(3);
    UUID gone = UUID::random(); // a member whose project was deleted
    std::vector<BatchGroup> batches{test::groupOf({projects[0].id, gone, projects[1].id, projects[2].id}, true,
                                                  {projects[1].id})};
    std::set<UUID> stale;
    std::optional<bool> clipboardIsVideo;

    std::optional<BatchSession> build(const UUID& clip, const std::optional<BatchSession>& previous = {}) {
        return makeBatchSession(clip, previous, {projects, batches, clipboardIsVideo, stale});
    }
};

TEST_F(BatchSessionTest, BuildsTheSessionOfTheBatchThatHoldsTheClip) {
    EXPECT_FALSE(build(UUID::random()));
    clipboardIsVideo = true;
    stale = {projects[2].id};
    const auto session = build(projects[1].id);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->projects.ids(), (std::vector<UUID>{projects[0].id, projects[1].id, projects[2].id}));
    EXPECT_EQ(session->groupID, batches[0].id);
    EXPECT_EQ(session->currentID, projects[1].id);
    EXPECT_EQ(session->memberCount, 4) << "a member without a project still counts";
    EXPECT_EQ(session->coverID, projects[0].id);
    EXPECT_EQ(session->itemNoun, "clip");
    EXPECT_TRUE(session->canPasteGrade);
    EXPECT_TRUE(session->isRenderingThumbnails);
    EXPECT_TRUE(session->syncLook);
    EXPECT_EQ(session->ownLookIDs, std::set<UUID>{projects[1].id});

    clipboardIsVideo = false;
    EXPECT_FALSE(build(projects[1].id)->canPasteGrade) << "a photo grade is not offered to clips";
}

TEST_F(BatchSessionTest, KeepsTheShownMemberAndHistoriesWhileTheyStayInTheBatch) {
    BatchSession previous = *build(projects[0].id);
    previous.currentID = projects[2].id;
    const UUID left = UUID::random();
    previous.histories = {{projects[2].id, ClipHistory{{EditSnapshot{}}, {}}}, {left, ClipHistory{}}};
    const auto kept = build(projects[0].id, previous);
    EXPECT_EQ(kept->currentID, projects[2].id);
    EXPECT_EQ(kept->histories.size(), 1u);
    EXPECT_TRUE(kept->histories.contains(projects[2].id));

    previous.currentID = left;
    EXPECT_EQ(build(projects[0].id, previous)->currentID, projects[0].id);
}

TEST_F(BatchSessionTest, StripShowsPlayableLengthsAndFollowers) {
    projects[0].trim = TrimRange{MediaTime::make(2, 1), MediaTime::make(5, 1)};
    projects[2].videoDuration.reset();
    const BatchStripState strip = build(projects[0].id)->makeStripState();
    ASSERT_EQ(strip.clips.size(), 3u);
    EXPECT_EQ(strip.clips[0].length, 3.0);
    EXPECT_EQ(strip.clips[1].length, 10.0);
    EXPECT_EQ(strip.clips[2].length, std::nullopt);
    EXPECT_TRUE(strip.clips[0].followsLook);
    EXPECT_FALSE(strip.clips[1].followsLook);
    EXPECT_EQ(strip.groupID, batches[0].id);
    EXPECT_EQ(strip.memberCount, 4);
}

TEST_F(BatchSessionTest, EditorTakesARebuiltSessionOnlyWhenItsScreenWouldChange) {
    const std::optional<BatchSession> held = build(projects[0].id);
    EXPECT_FALSE(BatchSession::differsForEditor(std::nullopt, std::nullopt));
    EXPECT_TRUE(BatchSession::differsForEditor(held, std::nullopt));
    EXPECT_TRUE(BatchSession::differsForEditor(std::nullopt, held));

    const std::vector<std::pair<const char*, std::function<void(BatchSession&)>>> changes{
        {"a re-rendered thumbnail", [](BatchSession& s) { s.projects.atIndex(0).previewImage = test::stillOf(4, 4); }},
        {"an own-look mark", [&](BatchSession& s) { s.ownLookIDs.clear(); }},
        {"a grade", [](BatchSession& s) { s.projects.atIndex(1).filterDataName = "Portra"; }},
        {"a crop", [](BatchSession& s) { s.projects.atIndex(1).crop.flipH = true; }},
        {"a full-size still", [](BatchSession& s) { s.projects.atIndex(2).originalImage = test::stillOf(4, 4); }},
        {"the member order", [](BatchSession& s) {
             BatchSession reordered = s;
             reordered.projects = IdentifiedArray<ProjectData>(std::vector<ProjectData>(
                 s.projects.elements().rbegin(), s.projects.elements().rend()));
             s = reordered;
         }},
    };
    for (const auto& [what, change] : changes) {
        std::optional<BatchSession> built = held;
        change(*built);
        EXPECT_TRUE(BatchSession::differsForEditor(held, built)) << what;
    }
    std::optional<BatchSession> historiesOnly = held;
    historiesOnly->histories[projects[0].id] = ClipHistory{{EditSnapshot{}}, {}};
    EXPECT_FALSE(BatchSession::differsForEditor(held, historiesOnly));
}

TEST_F(BatchSessionTest, RefreshReplacesTheSessionOnlyWhenItChanged) {
    const std::optional<BatchSession> held = build(projects[0].id);
    EXPECT_FALSE(refreshedBatchSession(held, projects[0].id, {projects, batches, clipboardIsVideo, stale}).replace);

    const auto opened = refreshedBatchSession(std::nullopt, projects[2].id, {projects, batches, clipboardIsVideo, stale});
    ASSERT_TRUE(opened.replace && opened.session);
    EXPECT_EQ(opened.session->currentID, projects[2].id) << "without a session the panel's project counts";

    batches.clear();
    const auto left = refreshedBatchSession(held, projects[0].id, {projects, batches, clipboardIsVideo, stale});
    EXPECT_TRUE(left.replace);
    EXPECT_FALSE(left.session) << "the clip left every batch: the editor's session goes";
}

} // namespace
} // namespace tw
