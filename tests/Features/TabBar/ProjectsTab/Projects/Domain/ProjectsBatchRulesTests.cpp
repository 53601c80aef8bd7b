#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchRules.h"

#include "Platform/Dependencies/UUIDGenerator.h"
#include "Platform/Foundation/Localizer.h"
#include "Support/TemporaryDirectory.h"
#include "UI/Core/LocalizedFormat.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

UUID id(std::uint64_t n) { return UUIDGenerator::numbered(n); }

class ProjectsBatchRulesTest : public ::testing::Test {
protected:
    // Projects 1...photos are photos, the next `videos` are clips.
    void list(int photos, int videos) {
        std::vector<ProjectData> projects;
        for (int i = 1; i <= photos + videos; ++i)
            projects.push_back(ProjectData::make(i <= photos ? ProjectType::image("/p.jpg") : ProjectType::video("/v.mov"),
                                                 id(static_cast<std::uint64_t>(i))));
        state.set(ProjectsReducerState::projectsKey, std::move(projects));
    }
    void select(std::set<UUID> ids) { state.set(ProjectsReducerState::selectedProjectIDsKey, std::move(ids)); }
    void selectRange(int first, int last) {
        std::set<UUID> ids;
        for (int i = first; i <= last; ++i) ids.insert(id(static_cast<std::uint64_t>(i)));
        select(ids);
    }
    void batch(std::vector<UUID> members) {
        auto batches = state.batches();
        batches.push_back(BatchGroup{id(900 + batches.size()), "b", std::move(members)});
        state.set(ProjectsReducerState::batchesKey, std::move(batches));
    }

    test::TemporaryDirectory home;
    UserDefaults defaults{home / "defaults.json"};
    ProjectsReducerState state{defaults};
};

TEST_F(ProjectsBatchRulesTest, SelectionsTooSmallToJudgeGiveNoMessageAndNoBatch) {
    list(3, 0);
    for (const std::set<UUID>& selection : {std::set<UUID>{}, std::set<UUID>{id(1)}, std::set<UUID>{id(1), id(77), id(78)}}) {
        select(selection);
        EXPECT_EQ(validateMakeBatch(state), std::nullopt);
        EXPECT_FALSE(canMakeBatch(state));
    }
}

TEST_F(ProjectsBatchRulesTest, MixedMediaIsReportedBeforeTheCount) {
    const auto mixed = localized("projects.make_batch.mixed_media");
    list(2, 1);
    selectRange(1, 3);
    EXPECT_EQ(validateMakeBatch(state), mixed);
    EXPECT_FALSE(canMakeBatch(state));
    list(1, 25);
    selectRange(1, 26);
    EXPECT_EQ(validateMakeBatch(state), mixed);
}

TEST_F(ProjectsBatchRulesTest, MoreThanTwentyIsRefusedWithTheLimitAndTheCount) {
    list(21, 0);
    selectRange(1, 20);
    EXPECT_EQ(validateMakeBatch(state), std::nullopt);
    EXPECT_TRUE(canMakeBatch(state));
    selectRange(1, 21);
    EXPECT_EQ(validateMakeBatch(state), formatLocalized(localized("projects.make_batch.too_many_photos"), {"20", "21"}));
    list(0, 21);
    EXPECT_EQ(validateMakeBatch(state), formatLocalized(localized("projects.make_batch.too_many_clips"), {"20", "21"}));
    EXPECT_FALSE(canMakeBatch(state));
}

TEST_F(ProjectsBatchRulesTest, ASelectionEqualToABatchCannotBeBatchedAgain) {
    list(4, 0);
    batch({id(3), id(1), id(2)});
    selectRange(1, 3);
    EXPECT_TRUE(selectionMatchesExistingBatch(state));
    EXPECT_FALSE(canMakeBatch(state));
    selectRange(1, 4);
    EXPECT_TRUE(canMakeBatch(state));
    EXPECT_TRUE(selectionIncludesBatchMember(state)) << "the merge label";
    selectRange(1, 2);
    EXPECT_TRUE(canMakeBatch(state));
    select({id(1), id(2), id(3), id(99)});
    EXPECT_FALSE(selectionMatchesExistingBatch(state)) << "a stale id is compared as it is";
}

TEST_F(ProjectsBatchRulesTest, AMemberIsFoundInTheFirstBatchThatListsIt) {
    list(4, 0);
    EXPECT_FALSE(selectionIncludesBatchMember(state));
    batch({id(1), id(2)});
    batch({id(2), id(3)});
    selectRange(3, 4);
    EXPECT_TRUE(selectionIncludesBatchMember(state));
    selectRange(4, 4);
    EXPECT_FALSE(selectionIncludesBatchMember(state));
}

TEST(ProjectsBatchNotices, TheImportBusyNoticeIsTheSameEveryTime) {
    const BatchNotice first = BatchNotice::importBusy();
    EXPECT_EQ(first.title, localized("projects.import_busy.title"));
    EXPECT_EQ(first.message, localized("projects.import_busy.message"));
    EXPECT_EQ(BatchNotice::importBusy(), first);
    EXPECT_EQ(cantMakeBatchNotice("why").title, localized("projects.make_batch.cant_title"));
}

} // namespace
} // namespace tw
