#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsImportCases.h"

#include "Common/Utils/MediaImport/ImportedClipPreparer.h"
#include "ProjectsTestSupport.h"
#include "RecordingProjectsRepository.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

BatchImportState importOf(std::int64_t total, std::optional<std::int64_t> current = std::nullopt) {
    BatchImportState progress;
    progress.total = total;
    progress.currentItem = current;
    return progress;
}

struct ImportFixture : ProjectsFixture {
    std::shared_ptr<RecordingProjectsRepository> repository = std::make_shared<RecordingProjectsRepository>();

    TestStore<PState, PAction> store(PState initial) {
        auto opts = options();
        opts.dependencies = [base = opts.dependencies, this](DependencyValues& d) {
            base(d);
            d.set<ProjectsRepositoryKey>(repository);
        };
        return TestStore<PState, PAction>(std::move(initial), Projects{}, std::move(opts));
    }
    TestStore<PState, PAction> store(std::optional<BatchImportState> progress, std::vector<ProjectData> projects = {}) {
        PState initial = state();
        initial.set(PState::batchImportKey, std::move(progress));
        initial.set(PState::projectsKey, std::move(projects));
        return store(std::move(initial));
    }
};

void change(PState& s, const std::function<void(BatchImportState&)>& f) {
    s.modify(PState::batchImportKey, [&](std::optional<BatchImportState>& p) { f(*p); });
}

TEST(ProjectsImportCases, TransferReportsFollowOnlyTheCurrentItem) {
    ImportFixture f;
    auto store = f.store(importOf(3));
    store.send(PAction{pa::batchImportItemStarted{1}}, [](PState& s) { change(s, [](auto& p) { p.currentItem = 1; }); });
    store.send(PAction{pa::batchImportTransferStarted{true, 0}});
    store.send(PAction{pa::batchImportTransferProgress{0.4, 0}});
    store.send(PAction{pa::batchImportTransferStarted{true, 1}},
               [](PState& s) { change(s, [](auto& p) { p.currentItemIsInCloud = true; }); });
    store.send(PAction{pa::batchImportTransferProgress{0.4, 1}},
               [](PState& s) { change(s, [](auto& p) { p.phase = BatchImportState::transferring{0.4, true}; }); });
    store.send(PAction{pa::batchImportDownloadProgress{0.2}},
               [](PState& s) { change(s, [](auto& p) { p.phase = BatchImportState::downloading{0.2}; }); });
    store.send(PAction{pa::batchImportTransferProgress{0.9, 1}}) /* downloading is not overwritten */;
}

TEST(ProjectsImportCases, ImportedItemsAreCountedOnceListedAndEndTheirTransfer) {
    ImportFixture f;
    const auto listed = photoProject();
    auto progress = importOf(2, 0);
    progress.phase = BatchImportState::transferring{0.5, true};
    progress.currentItemIsInCloud = true;
    auto store = f.store(progress, {listed});
    store.send(PAction{pa::batchImportItemImported{listed, true}}, [&](PState& s) {
        s.modify(PState::renderedBatchThumbnailIDsKey, [&](std::set<UUID>& ids) { ids.insert(listed.id); });
        change(s, [&](auto& p) {
            p.currentItem.reset();
            p.currentItemIsInCloud = false;
            p.phase = BatchImportState::importing{};
            p.done = 1;
            p.importedIDs = {listed.id};
        });
    });
    const auto fresh = photoProject();
    store.send(PAction{pa::batchImportItemImported{fresh, false}}, [&](PState& s) {
        s.set(PState::projectsKey, {fresh, listed});
        change(s, [&](auto& p) {
            p.done = 2;
            p.importedIDs.push_back(fresh.id);
        });
    });
}

TEST(ProjectsImportCases, FailuresAreCountedIntoTheImport) {
    ImportFixture f;
    auto store = f.store(importOf(6));
    store.send(PAction{pa::batchImportItemFailed{"a.heic", ImportFailureKind::unsupported}}, [](PState& s) {
        change(s, [](auto& p) { p.done = 1; p.failures.unsupported = {"a.heic"}; });
    });
    store.send(PAction{pa::batchImportItemFailed{"b.mov", ImportFailureKind::other}}, [](PState& s) {
        change(s, [](auto& p) { p.done = 2; p.failures.other = {"b.mov"}; });
    });
    store.send(PAction{pa::batchImportOutOfSpace{3}}, [](PState& s) {
        change(s, [](auto& p) { p.done = 5; p.failures.outOfSpace = 3; });
    });
    store.send(PAction{pa::batchImportItemDeferred{}}, [](PState& s) { change(s, [](auto&) {}); });
}

TEST(ProjectsImportCases, LateResultsAfterTheImportEndedChangeNoProgress) {
    ImportFixture f;
    auto store = f.store(std::nullopt);
    store.send(PAction{pa::batchImportItemStarted{0}});
    store.send(PAction{pa::batchImportItemFailed{"a.jpg", ImportFailureKind::other}});
    store.send(PAction{pa::batchImportDownloadProgress{0.5}});
}

TEST(ProjectsImportCases, APreparedClipNoLongerListedIsOnlyTakenOffTheDeferredList) {
    ImportFixture f;
    const auto clip = clipProject();
    PState initial = f.state();
    initial.set(PState::batchImportKey, importOf(1));
    initial.set(PState::deferredSharedClipIDsKey, {clip.id, clip.id});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::batchImportItemPrepared{clip, true}}, [](PState& s) { change(s, [](auto& p) { p.done = 1; }); });
    store.receive<pa::deferredClipSaved>([&](const pa::deferredClipSaved& a) { return a.value == clip.id; },
                                         [](PState& s) { s.set(PState::deferredSharedClipIDsKey, {}); });
    EXPECT_EQ(f.defaults.stringArray("deferredSharedClipIDs"), std::vector<std::string>{});
    EXPECT_TRUE(f.repository->saved().empty());
}

TEST(ProjectsImportCases, APreparedClipKeepsTheUsersEditsAndTakesOnlyTheProfile) {
    ImportFixture f;
    auto prepared = clipProject();
    prepared.baseLog = CurrentBaseLog::appleLog;
    auto edited = prepared;
    edited.baseLog = CurrentBaseLog::regular;
    edited.filterIntensity = 12;
    edited.editDate = Date::fromSecondsSince1970(1'800'000'000);
    PState initial = f.state();
    initial.set(PState::projectsKey, {edited});
    initial.set(PState::deferredSharedClipIDsKey, {prepared.id});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::batchImportItemPrepared{prepared, true}}, [&](PState& s) {
        auto kept = ImportedClipPreparer::reconcile(prepared, edited);
        s.set(PState::projectsKey, {kept});
        // Its new profile changes its graded thumbnail: one is rendered again.
        s.set(PState::staleBatchThumbnailIDsKey, {prepared.id});
    });
    store.receive<pa::deferredClipSaved>([&](const pa::deferredClipSaved& a) { return a.value == prepared.id; },
                                         [](PState& s) { s.set(PState::deferredSharedClipIDsKey, {}); });
    f.clock->advance(std::chrono::milliseconds(250));
    store.receive<pa::batchThumbnailFailed>([&](const pa::batchThumbnailFailed& a) { return a.value == prepared.id; },
                                            [](PState& s) { s.set(PState::staleBatchThumbnailIDsKey, {}); });
    EXPECT_EQ(store.state().projects()[0].filterIntensity, 12);
    EXPECT_EQ(store.state().projects()[0].baseLog, CurrentBaseLog::appleLog);
    ASSERT_EQ(f.repository->batchEdited().size(), 1u) << "written through the batch writer";
    EXPECT_TRUE(f.repository->saved().empty());
}

TEST(ProjectsImportCases, AnUneditedPreparedClipWithItsThumbnailIsMarkedRendered) {
    ImportFixture f;
    const auto clip = clipProject();
    PState initial = f.state();
    initial.set(PState::projectsKey, {clip});
    initial.set(PState::staleBatchThumbnailIDsKey, {clip.id});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::batchImportItemPrepared{clip, true}}, [&](PState& s) {
        s.set(PState::renderedBatchThumbnailIDsKey, {clip.id});
        s.set(PState::staleBatchThumbnailIDsKey, {});
    });
    store.receive<pa::deferredClipSaved>([&](const pa::deferredClipSaved& a) { return a.value == clip.id; });
    EXPECT_EQ(f.repository->saved().size(), 1u) << "a plain save";
}

} // namespace
} // namespace tw::test
