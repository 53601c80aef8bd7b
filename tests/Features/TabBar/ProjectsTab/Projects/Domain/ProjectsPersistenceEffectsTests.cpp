/*
 * Runs each persistence effect by itself: a small harness returns the effect when a chosen action
 * is sent, and the actions the effect sends back are received in order. The projects reducer takes
 * no part, so an action such as saveProject is checked but not acted on. The fixture keeps hold of
 * the repositories and the reporter that the effects use, which lets a test prepare stored data or
 * a failure beforehand and read afterwards what was written or reported.
 */
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPersistenceEffects.h"

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchEditsWriter.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsErrorReport.h"
#include "Persistence/BatchGroups/BatchWriteGeneration.h"
#include "Persistence/BatchGroups/InMemoryBatchGroupsRepository.h"
#include "EffectHarness.h"
#include "Platform/Foundation/Json.h"
#include "RecordingProjectsRepository.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

// The three objects are shared with the stores built here, so several stores in one test write to
// the same repository and its counts add up over them.
struct PersistenceFixture : ProjectsFixture {
    std::shared_ptr<RecordingProjectsRepository> repository = std::make_shared<RecordingProjectsRepository>();
    std::shared_ptr<InMemoryBatchGroupsRepository> batches = std::make_shared<InMemoryBatchGroupsRepository>();
    std::shared_ptr<CrashReporter> reporter = std::make_shared<CrashReporter>();

    // Hides the base fixture's store functions, so tests here always pass a harness. The closure
    // keeps a pointer to this fixture, which must therefore outlive the store.
    TestStore<PState, PAction> store(EffectHarness harness) {
        auto opts = options();
        // The earlier setup is copied into the closure before it is replaced, and runs first so
        // that the three values set after it win.
        opts.dependencies = [base = opts.dependencies, this](DependencyValues& d) {
            base(d);
            d.set<ProjectsRepositoryKey>(repository);
            d.set<BatchGroupsRepositoryKey>(batches);
            d.set<ProjectsCrashReporterKey>(reporter);
        };
        return TestStore<PState, PAction>(state(), std::move(harness), std::move(opts));
    }
};

// Two calls with the same seconds give projects that tie when sorted by edit date.
ProjectData editedAt(std::int64_t seconds) {
    auto project = photoProject();
    project.editDate = Date::fromSecondsSince1970(seconds);
    return project;
}

TEST(ProjectsPersistenceEffects, LoadingSortsStablyThenSendsTheBatches) {
    PersistenceFixture f;
    const auto older = editedAt(100), tiedFirst = editedAt(200), tiedSecond = editedAt(200);
    // With edit times 100, 200 and 200, newest first gives the two ties in their stored order and
    // then the oldest. An unstable sort could swap the ties.
    f.repository->stored = {older, tiedFirst, tiedSecond};
    const BatchGroup group = batchOf({tiedFirst.id, older.id});
    f.batches->save({group}, 1);
    auto store = f.store(on<pa::loadProjects>([] { return loadProjectsEffect({SortByType::dateEdited, SortOrder::newestFirst}); }));
    store.send(PAction{pa::loadProjects{}});
    store.receive<pa::projectsLoaded>([&](const pa::projectsLoaded& loaded) {
        return loaded.value == std::vector<ProjectData>{tiedFirst, tiedSecond, older};
    });
    // The batches come second, so the receiver already has the projects to check them against. The
    // group is passed on as stored, with its own order of members.
    store.receive<pa::batchesLoaded>([&](const pa::batchesLoaded& loaded) { return loaded.value == std::vector{group}; });
}

TEST(ProjectsPersistenceEffects, AFailedLoadSendsNothingAndIsReported) {
    PersistenceFixture f;
    // An error about a stored project, unlike a store that is out of use, sends no action at all;
    // it leaves a trace in the reporter alone.
    f.repository->failure = ProjectStoreError(ProjectPersistenceError::invalidStoredProjectType);
    auto store = f.store(on<pa::loadProjects>([] { return loadProjectsEffect({}); }));
    store.send(PAction{pa::loadProjects{}});
    store.finish();
    const auto entries = f.reporter->recentEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The report names the operation and turns the error into a fixed text, so both strings are
    // part of what is checked.
    EXPECT_EQ(entries[1]["userInfo"]["operation"], "load_projects");
    EXPECT_EQ(entries[1]["userInfo"]["error_type"], "invalid_stored_project_type");
}

// The batches wait for the unreadable ids, which they keep as members.
TEST(ProjectsPersistenceEffects, UnreadableRecordsAreNamedBeforeTheBatches) {
    PersistenceFixture f;
    const auto readable = editedAt(100);
    const UUID damaged = UUID::random();
    f.repository->stored = {readable};
    f.repository->unreadable = {damaged};
    auto store = f.store(on<pa::loadProjects>([] { return loadProjectsEffect({}); }));
    store.send(PAction{pa::loadProjects{}});
    store.receive<pa::projectsLoaded>();
    store.receive<pa::unreadableProjectsFound>(
        [&](const pa::unreadableProjectsFound& found) { return found.value == std::vector{damaged}; });
    // This is sent even though no batch was saved, so the receiver still learns that the batches
    // have loaded.
    store.receive<pa::batchesLoaded>();
}

// A store out of use is said as such, and no batches load, so none is pruned or rewritten.
TEST(ProjectsPersistenceEffects, AStoreOutOfUseIsNamedAndLoadsNoBatches) {
    PersistenceFixture f;
    const ProjectLibraryProblem problem{ProjectLibraryProblem::Kind::cannotOpen, "/home/a/default.store", "malformed"};
    // The same error type can carry a problem with the whole store instead of one with a record,
    // and that decides whether an action is sent.
    f.repository->failure = ProjectStoreError(problem);
    // A batch is put in place so that loading the batches by mistake would have something to send,
    // and the finish would then meet an action nobody received.
    f.batches->save({batchOf({UUID::random(), UUID::random()})}, 1);
    auto store = f.store(on<pa::loadProjects>([] { return loadProjectsEffect({}); }));
    store.send(PAction{pa::loadProjects{}});
    store.receive<pa::libraryUnavailable>(
        [&](const pa::libraryUnavailable& unavailable) { return unavailable.value == problem; });
    store.finish();
}

TEST(ProjectsPersistenceEffects, SaveAndDeleteAnswerOnlyOnSuccess) {
    PersistenceFixture f;
    const auto project = clipProject();
    {
        auto store = f.store(on<pa::saveProject>([&] { return saveProjectEffect(project); }));
        store.send(PAction{pa::saveProject{project}});
        store.receive<pa::projectSaved>();
    }
    {
        auto store = f.store(on<pa::deleteProject>([&] { return deleteProjectEffect(project); }));
        store.send(PAction{pa::deleteProject{project}});
        store.receive<pa::projectDeleted>([&](const pa::projectDeleted& a) { return a.value == project.id; });
    }
    // From here the repository fails. The delete below gets no projectDeleted, so the list would
    // keep a project that is still stored.
    f.repository->failure = ProjectStoreError(ProjectPersistenceError::imageEncodingFailed);
    {
        auto store = f.store(on<pa::deleteProject>([&] { return deleteProjectEffect(project); }));
        store.send(PAction{pa::deleteProject{project}});
    }
    EXPECT_EQ(f.reporter->recentEntries().back()["userInfo"]["project_id"], project.id.uuidString());
    // One save succeeded, and two deletes were asked for: the repository records the failed call
    // as well.
    EXPECT_EQ(f.repository->saved().size(), 1u);
    EXPECT_EQ(f.repository->deleted().size(), 2u);
}

TEST(ProjectsPersistenceEffects, BulkSavesAndDeletesGoOneActionAtATime) {
    PersistenceFixture f;
    const auto a = photoProject(), b = photoProject();
    {
        // With nothing to save the reload is still sent, so a caller waiting for it is not left
        // hanging.
        auto store = f.store(on<pa::saveProjects>([] { return saveProjectsEffect({}); }));
        store.send(PAction{pa::saveProjects{}});
        store.receive<pa::loadProjects>();
    }
    {
        // Each project becomes its own saveProject in the order given, and the reload comes last,
        // after the requests to save.
        auto store = f.store(on<pa::saveProjects>([&] { return saveProjectsEffect({a, b}); }));
        store.send(PAction{pa::saveProjects{}});
        store.receive<pa::saveProject>([&](const pa::saveProject& s) { return s.value.id == a.id; });
        store.receive<pa::saveProject>([&](const pa::saveProject& s) { return s.value.id == b.id; });
        store.receive<pa::loadProjects>();
    }
    {
        // The deletes keep the order given, b before a, and no reload follows them.
        auto store = f.store(on<pa::deleteSelectedTapped>([&] { return deleteProjectsEffect({b, a}); }));
        store.send(PAction{pa::deleteSelectedTapped{}});
        store.receive<pa::deleteProject>([&](const pa::deleteProject& d) { return d.value.id == b.id; });
        store.receive<pa::deleteProject>([&](const pa::deleteProject& d) { return d.value.id == a.id; });
    }
}

TEST(ProjectsPersistenceEffects, APreparedClipIsSavedThroughTheWriterOnlyWhenEditedMeanwhile) {
    PersistenceFixture f;
    const auto clip = clipProject();
    // An edited clip goes through the batch writer and counts under batchEdited; an untouched one
    // is saved directly and counts under saved. One round of each gives one entry in each list,
    // and both answer with the clip's id.
    for (bool edited : {true, false}) {
        auto store = f.store(on<pa::batchImportItemPrepared>([&] { return savePreparedBatchClipEffect(clip, edited, 7); }));
        store.send(PAction{pa::batchImportItemPrepared{clip, false}});
        store.receive<pa::deferredClipSaved>([&](const pa::deferredClipSaved& a) { return a.value == clip.id; });
    }
    EXPECT_EQ(f.repository->batchEdited().size(), 1u);
    EXPECT_EQ(f.repository->saved().size(), 1u);
}

TEST(ProjectsPersistenceEffects, APreparedClipSavedLateDoesNotOverwriteANewerBatchEdit) {
    PersistenceFixture f;
    const auto prepared = clipProject();
    auto newer = prepared;
    newer.editDate = Date::fromSecondsSince1970(1'800'000'000);
    // The save was asked for first; the user's edit reached the writer first.
    const auto saveGeneration = batchWriteGeneration().next();
    // The effect uses this same shared writer, which is how its late save meets the newer edit of
    // the same project.
    BatchEditsWriter::shared().submit({newer}, batchWriteGeneration().next(), *f.repository);
    auto store = f.store(on<pa::batchImportItemPrepared>([&] { return savePreparedBatchClipEffect(prepared, true, saveGeneration); }));
    store.send(PAction{pa::batchImportItemPrepared{prepared, false}});
    // The answer comes even though the older write was dropped, so the import does not wait for it
    // forever.
    store.receive<pa::deferredClipSaved>();
    ASSERT_EQ(f.repository->batchEdited().size(), 1u);
    EXPECT_EQ(f.repository->batchEdited().front().editDate, newer.editDate);
}

TEST(ProjectsPersistenceEffects, ARenderedThumbnailIsStoredAsJPEG) {
    PersistenceFixture f;
    const UUID id = UUID::random();
    auto store = f.store(on<pa::batchThumbnailRendered>([&] { return storeBatchThumbnailEffect(id, BitmapImage{solidImage(8, 6)}); }));
    store.send(PAction{pa::batchThumbnailRendered{id, BitmapImage{solidImage(8, 6)}}});
    // The effect sends no action back, so finishing the store is what ends the run before the
    // stored previews are read.
    store.finish();
    const auto previews = f.repository->storedPreviews();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].first, id);
    // A JPEG begins with the bytes FF D8, and the rest depends on the encoder, so two bytes are
    // compared. The parentheses around the expected vector keep the comma in its braces from
    // splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::uint8_t>(previews[0].second.begin(), previews[0].second.begin() + 2)),
              (std::vector<std::uint8_t>{0xFF, 0xD8}));
}

} // namespace
} // namespace tw::test
