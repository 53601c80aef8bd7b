#include "ProjectsTestSupport.h"
#include "EffectHarness.h"
#include "RecordingProjectsRepository.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchRenderGate.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchClipMenu.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchEditsWriter.h"
#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"
#include "Persistence/BatchGroups/BatchWriteGeneration.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsBatchFlows.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFlowClient.h"
#include "Common/Utils/MediaImport/ImportedClipPreparer.h"
#include "Common/Utils/MediaImport/MediaImportClient.h"
#include "Platform/Foundation/Localizer.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <utility>

namespace tw::test {
namespace {

using namespace std::chrono_literals;

const Date kNow = Date::fromSecondsSince1970(1'735'600'000); // the fixture's clock of dates
constexpr StackElementID kNoEditor{99}; // an element no longer on the stack: its action reaches the core only

// The feature over a repository that remembers what the batch writer wrote.
struct BatchFixture : ProjectsFixture {
    std::shared_ptr<RecordingProjectsRepository> repository = std::make_shared<RecordingProjectsRepository>();

    TestStore<PState, PAction> store(PState initial) {
        auto opts = options();
        opts.dependencies = [base = opts.dependencies, this](DependencyValues& d) {
            base(d);
            d.set<ProjectsRepositoryKey>(repository);
        };
        return TestStore<PState, PAction>(std::move(initial), Projects{}, std::move(opts));
    }

    std::set<UUID> batchEditedIDs() const {
        std::set<UUID> ids;
        for (const auto& project : repository->batchEdited()) ids.insert(project.id);
        return ids;
    }
};

ProjectData graded(ProjectData project, double exposure) {
    project.editCollection = {EditCollection{.option = EditOption::exposure, .intensity = exposure}};
    return project;
}

auto failedFor(UUID id) {
    return [id](const pa::batchThumbnailFailed& failed) { return failed.value == id; };
}

PAction toVideo(StackElementID id, VideoReducer::Action action) {
    return PAction{pa::path{StackElementAction<ProjectsPath::Action>{id, ProjectsPath::videoFilterAction{std::move(action)}}}};
}

// A clip batch whose members share a look, `c` keeping its own.
struct SharedLookBatch {
    ProjectData a = clipProject("a.mov"), b = clipProject("b.mov"), c = clipProject("c.mov");
    BatchGroup group = [this] {
        auto made = batchOf({a.id, b.id, c.id});
        made.syncLook = true;
        made.ownLookIDs = {c.id};
        return made;
    }();
};

TEST(ProjectsBatchFlows, ASavedEditSpreadsToTheFollowersUnderAFreshGeneration) {
    BatchFixture f;
    SharedLookBatch batch;
    PState initial = f.state();
    initial.set(PState::projectsKey, {batch.a, batch.b, batch.c});
    initial.set(PState::batchesKey, {batch.group});
    auto store = f.store(std::move(initial));

    auto edited = graded(batch.a, 0.5);
    edited.editDate = Date::fromSecondsSince1970(1'800'000'000);
    auto spread = batch.b;
    spread.editDate = edited.editDate;
    const auto before = batchWriteGeneration().current();
    store.send(toVideo(kNoEditor, video_action::projectSaved{edited}), [&](PState& s) {
        s.set(PState::projectsKey, {edited, spread, batch.c});
        // The edited clip's own thumbnail is rendered anew with its follower's.
        s.set(PState::staleBatchThumbnailIDsKey, {batch.a.id, batch.b.id});
    });
    const auto& listed = store.state().projects();
    EXPECT_TRUE(BatchLook::sameSharedLook(listed[1], edited));
    EXPECT_FALSE(BatchLook::sameSharedLook(listed[2], edited)) << "a member with its own look keeps it";
    // The editors store nothing themselves: the saved clip goes through the
    // writer as its follower does, under the number its grade was taken with;
    // only the spread draws a new one.
    EXPECT_EQ(batchWriteGeneration().current(), before + 1);
    store.receive<pa::sort>();
    f.clock->advance(250ms);
    // Without an editor the renders go in the stale set's order.
    const UUID renderedLast = std::max(batch.a.id, batch.b.id);
    store.receive<pa::batchThumbnailFailed>([&](PState& s) { s.set(PState::staleBatchThumbnailIDsKey, {renderedLast}); });
    store.receive<pa::batchThumbnailFailed>([&](PState& s) { s.set(PState::staleBatchThumbnailIDsKey, {}); });
    store.finish();

    ASSERT_EQ(f.batchEditedIDs(), (std::set<UUID>{batch.a.id, batch.b.id}));
    // An edit asked for before the spread arrives late and is dropped.
    BatchEditsWriter::shared().submit({batch.b}, before, *f.repository);
    EXPECT_EQ(f.repository->batchEdited().size(), 2u);
    EXPECT_TRUE(BatchLook::sameSharedLook(f.repository->batchEdited().front(), edited));
}

TEST(ProjectsBatchFlows, AMemberLeftInTheEditorIsStampedOnlyWhenItsGradeChanged) {
    struct Case {
        const char* name;
        double leftExposure;
        bool stamped;
    };
    for (const Case& c : {Case{"changed", 0.9, true}, Case{"unchanged", 0.5, false}}) {
        BatchFixture f;
        SharedLookBatch batch;
        const auto stored = graded(batch.a, 0.5);
        const auto follower = graded(batch.b, 0.2);
        PState initial = f.state();
        initial.set(PState::projectsKey, {stored, follower, batch.c});
        initial.set(PState::batchesKey, {batch.group});
        initial.set(PState::renderedBatchThumbnailIDsKey, {batch.a.id});
        // With the export cover up, thumbnails only wait.
        initial.set(PState::exportShownKey, true);
        auto store = f.store(std::move(initial));

        const auto left = graded(batch.a, c.leftExposure);
        auto taken = left;
        auto spread = follower;
        if (c.stamped) taken.editDate = spread.editDate = kNow;
        store.send(toVideo(kNoEditor, video_action::batchClipLeft{left}), [&](PState& s) {
            s.set(PState::projectsKey, {taken, spread, batch.c});
            if (c.stamped) s.set(PState::staleBatchThumbnailIDsKey, {batch.a.id, batch.b.id});
            else s.set(PState::staleBatchThumbnailIDsKey, {batch.b.id});
        });
        EXPECT_TRUE(BatchLook::sameSharedLook(store.state().projects()[1], left)) << c.name;
        store.receive<pa::sort>();
        store.finish();
        EXPECT_EQ(f.batchEditedIDs(), (std::set<UUID>{batch.a.id, batch.b.id})) << c.name;
    }
}

// A store of an older grade still on its way when the editor switched
// members arrives after the switch handed on the newer one: the list, the
// store and, with sync on, the batch keep the newer grade.
TEST(ProjectsBatchFlows, ALateStoreOfAnOlderGradeChangesNothing) {
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "sync on" : "sync off");
        BatchFixture f;
        SharedLookBatch batch;
        batch.group.syncLook = sync;
        PState initial = f.state();
        initial.set(PState::projectsKey, {batch.a, batch.b, batch.c});
        initial.set(PState::batchesKey, {batch.group});
        auto opts = f.options(/*exhaustive*/ false);
        opts.dependencies = [base = opts.dependencies, &f](DependencyValues& d) {
            base(d);
            d.set<ProjectsRepositoryKey>(f.repository);
        };
        TestStore<PState, PAction> store(std::move(initial), Projects{}, std::move(opts));

        // Taken from the editor in this order: the store on its way, then the switch.
        auto older = graded(batch.a, 0.3);
        older.revision = batchWriteGeneration().next();
        auto newer = graded(batch.a, 0.8);
        newer.revision = batchWriteGeneration().next();
        store.send(toVideo(kNoEditor, video_action::batchClipLeft{newer}));
        store.send(toVideo(kNoEditor, video_action::projectSaved{older}));
        f.clock->advance(1s);
        store.receiveAll();
        store.finish();

        const auto& listed = store.state().projects();
        EXPECT_TRUE(BatchLook::sameSharedLook(listed[0], newer));
        EXPECT_EQ(BatchLook::sameSharedLook(listed[1], newer), sync) << "the follower has the newer grade or its own";
        ASSERT_FALSE(f.repository->batchEdited().empty());
        for (const ProjectData& written : f.repository->batchEdited())
            EXPECT_FALSE(BatchLook::sameSharedLook(written, older)) << "the older grade reached the store";
        // A late write that reaches the writer directly is dropped there as well.
        BatchEditsWriter::shared().submit({older}, older.revision, *f.repository);
        EXPECT_TRUE(BatchLook::sameSharedLook(f.repository->batchEdited().back(), newer));
    }
}

// Confirming sync spreads the member's newest grade, also when one was stored
// while the question was up.
TEST(ProjectsBatchFlows, ConfirmingSyncSpreadsTheNewestGradeOfTheMemberAsked) {
    BatchFixture f;
    SharedLookBatch batch;
    batch.group.syncLook = false;
    auto asked = graded(batch.a, 0.3);
    asked.revision = batchWriteGeneration().next();
    auto stored = graded(batch.a, 0.8);
    stored.revision = batchWriteGeneration().next();
    PState initial = f.state();
    initial.set(PState::projectsKey, {stored, batch.b, batch.c});
    initial.set(PState::batchesKey, {batch.group});
    initial.set(PState::batchSyncConfirmationKey, BatchSyncConfirmation{batch.group.id, asked, 3});
    auto opts = f.options(/*exhaustive*/ false);
    opts.dependencies = [base = opts.dependencies, &f](DependencyValues& d) {
        base(d);
        d.set<ProjectsRepositoryKey>(f.repository);
    };
    TestStore<PState, PAction> store(std::move(initial), Projects{}, std::move(opts));
    store.send(PAction{pa::batchSyncConfirmed{}});
    store.receiveAll();
    store.finish();
    EXPECT_TRUE(BatchLook::sameSharedLook(store.state().projects()[0], stored));
    EXPECT_TRUE(BatchLook::sameSharedLook(store.state().projects()[1], stored));
}

TEST(ProjectsBatchFlows, OpeningAMemberRendersTheMissingThumbnailsNearestFirst) {
    BatchFixture f;
    std::vector<ProjectData> photos;
    std::vector<UUID> ids;
    PState::BatchFrames frames;
    for (int i = 0; i < 7; ++i) {
        photos.push_back(photoProject("m" + std::to_string(i) + ".jpg"));
        ids.push_back(photos.back().id);
        frames[ids.back()] = Size2D{40, 30};
    }
    auto group = batchOf(ids);
    PState initial = f.state();
    initial.set(PState::projectsKey, photos);
    initial.set(PState::batchesKey, {group});
    initial.set(PState::batchFramesKey, frames); // nothing to measure
    initial.set(PState::renderedBatchThumbnailIDsKey, {ids[0], ids[2], ids[5]});
    auto store = f.store(std::move(initial));

    store.send(PAction{pa::navigateToImageFilter{BitmapImage{solidImage(8, 6)}, photos[3]}}, [&](PState& s) {
        s.set(PState::pathKey, store.state().path());
        group.lastOpenedID = ids[3];
        s.set(PState::batchesKey, {group});
        s.set(PState::staleBatchThumbnailIDsKey, {ids[1], ids[4], ids[6]});
    });
    // Distances from the opened fourth member: 1, 2, 3.
    store.receive<pa::batchThumbnailFailed>(failedFor(ids[4]),
                                            [&](PState& s) { s.set(PState::staleBatchThumbnailIDsKey, {ids[1], ids[6]}); });
    store.receive<pa::batchThumbnailFailed>(failedFor(ids[1]),
                                            [&](PState& s) { s.set(PState::staleBatchThumbnailIDsKey, {ids[6]}); });
    store.receive<pa::batchThumbnailFailed>(failedFor(ids[6]),
                                            [&](PState& s) { s.set(PState::staleBatchThumbnailIDsKey, {}); });
    f.clock->advance(400ms);
    store.receive<pa::loadingFinished>();
}

TEST(ProjectsBatchFlows, PastingWritesOnlyTheClipsThatTakeTheGradeNow) {
    BatchFixture f;
    SharedLookBatch batch;
    const auto source = graded(clipProject("source.mov"), 0.7);
    PState initial = f.state();
    initial.set(PState::projectsKey, {batch.a, batch.b, batch.c});
    initial.set(PState::batchesKey, {batch.group});
    initial.set(PState::copiedGradeKey, CopiedGrade{copiedLook(source), true});
    auto store = f.store(std::move(initial));
    const auto request = [&](std::vector<UUID> clips) {
        return toVideo(kNoEditor, video_action::batchClipRequested{batch_clip_action::pasteGrade{}, std::move(clips), batch.a});
    };

    // Onto the clip with its own look: that clip alone.
    auto pasted = batch.c;
    pasted.editDate = kNow;
    store.send(request({batch.c.id}), [&](PState& s) {
        s.set(PState::projectsKey, {batch.a, batch.b, pasted});
        s.set(PState::staleBatchThumbnailIDsKey, {batch.c.id});
    });
    EXPECT_TRUE(BatchLook::sameSharedLook(store.state().projects()[2], source));
    f.clock->advance(250ms);
    store.receive<pa::batchThumbnailFailed>([&](PState& s) { s.set(PState::staleBatchThumbnailIDsKey, {}); });
    // Onto a follower: the editor's clip takes it and hands it on; with no editor left, nothing happens.
    store.send(request({batch.b.id}));
    store.finish();
    EXPECT_EQ(f.batchEditedIDs(), std::set<UUID>{batch.c.id});
}

TEST(ProjectsBatchFlows, APhotoGradeIsNotPastedIntoAClipBatch) {
    BatchFixture f;
    SharedLookBatch batch;
    PState initial = f.state();
    initial.set(PState::projectsKey, {batch.a, batch.b, batch.c});
    initial.set(PState::batchesKey, {batch.group});
    initial.set(PState::copiedGradeKey, CopiedGrade{copiedLook(graded(photoProject(), 0.7)), false});
    auto store = f.store(std::move(initial));
    store.send(toVideo(kNoEditor, video_action::batchClipRequested{batch_clip_action::pasteGradeToAll{}, {batch.b.id}, batch.a}));
}

TEST(ProjectsBatchFlows, RemovingTwoOfThreeDissolvesTheBatchAndDeletesThem) {
    BatchFixture f;
    const auto a = photoProject("a.jpg"), b = photoProject("b.jpg"), c = photoProject("c.jpg");
    PState initial = f.state();
    initial.set(PState::projectsKey, {a, b, c});
    initial.set(PState::batchesKey, {batchOf({a.id, b.id, c.id})});
    initial.set(PState::selectedProjectIDsKey, {a.id, c.id});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::path{StackElementAction<ProjectsPath::Action>{
                   kNoEditor, ProjectsPath::imageFilterAction{image_action::batchClipRequested{
                                  batch_clip_action::removeFromBatch{}, {b.id, a.id, UUID::random()}, a}}}}},
               [&](PState& s) {
                   s.set(PState::batchesKey, {});
                   s.set(PState::removedBatchClipIDsKey, {a.id, b.id});
                   s.set(PState::projectsKey, {c});
                   s.set(PState::selectedProjectIDsKey, {c.id});
               });
    store.receive<pa::sort>();
    store.receive<pa::deleteProject>([&](const pa::deleteProject& d) { return d.value.id == a.id; });
    store.receive<pa::deleteProject>([&](const pa::deleteProject& d) { return d.value.id == b.id; });
    store.receive<pa::projectDeleted>();
    store.receive<pa::projectDeleted>();
    EXPECT_EQ(f.repository->deleted().size(), 2u);
}

TEST(ProjectsBatchFlows, BatchExportOpensOnceAndRendersWhatWaitedWhenItCloses) {
    BatchFixture f;
    const auto a = photoProject("a.jpg"), b = photoProject("b.jpg");
    const auto group = batchOf({b.id, a.id}, "Trip");
    PState initial = f.state();
    initial.set(PState::projectsKey, {a, b});
    initial.set(PState::batchesKey, {group});
    initial.set(PState::staleBatchThumbnailIDsKey, {a.id});
    auto store = f.store(std::move(initial));

    store.send(PAction{pa::exportBatchTapped{group.id}},
               [&](PState& s) { s.set(PState::batchExportKey, store.state().batchExport()); });
    ASSERT_TRUE(store.state().batchExport().isPresented());
    const auto& sheet = *store.state().batchExport();
    EXPECT_EQ(sheet.batchName, "Trip");
    EXPECT_EQ(sheet.clips().ids(), (std::vector<UUID>{b.id, a.id}));
    store.send(PAction{pa::exportBatchTapped{group.id}});

    store.send(PAction{pa::batchExport{Presented<BatchExportReducer::Action>{
                   BatchExportReducer::delegate{BatchExportReducer::dismissed{}}}}},
               [](PState& s) { s.set(PState::batchExportKey, PState::BatchExport{}); });
    f.clock->advance(500ms);
    store.receive<pa::batchThumbnailFailed>(failedFor(a.id),
                                            [](PState& s) { s.set(PState::staleBatchThumbnailIDsKey, {}); });
}

// What an export screen put off: a clip imported meanwhile waits for its
// preview, a shared clip for its preparation. However the screen ends, both
// start once, though a close reaches the feature twice.
TEST(ProjectsBatchFlows, WhatWaitedForAnExportStartsOnceWhenTheScreenCloses) {
    enum class Ending { ownClose, toProjects, batchExportClosed };
    for (const Ending ending : {Ending::ownClose, Ending::toProjects, Ending::batchExportClosed}) {
        SCOPED_TRACE(static_cast<int>(ending));
        BatchFixture f;
        const auto imported = clipProject("imported.mov"), shared = clipProject("shared.mov");
        const auto a = photoProject("a.jpg"), b = photoProject("b.jpg");
        const auto group = batchOf({a.id, b.id});
        PState initial = f.state();
        initial.set(PState::projectsKey, {imported, shared, a, b});
        initial.set(PState::batchesKey, {group});
        initial.set(PState::deferredImportPreviewsKey, {{imported.id, "imported.mov"}});
        initial.set(PState::deferredSharedClipIDsKey, {shared.id});
        initial.set(PState::exportShownKey, ending != Ending::batchExportClosed);
        auto previews = std::make_shared<std::vector<std::filesystem::path>>();
        auto prepared = std::make_shared<std::vector<UUID>>();
        auto opts = f.options(/*exhaustive*/ false);
        opts.dependencies = [base = opts.dependencies, &f, previews, prepared](DependencyValues& d) {
            base(d);
            d.set<ProjectsRepositoryKey>(f.repository);
            auto media = MediaImportClient::testValue();
            media.loadVideoPreview = [previews](const std::filesystem::path& url) {
                previews->push_back(url);
                return std::optional<VideoPreview>();
            };
            d.set<MediaImportClient>(media);
            auto flow = ImportFlowClient::inert();
            flow.prepareVideo = [prepared](const ProjectData& project, std::optional<CurrentBaseLog>) {
                prepared->push_back(project.id);
                return std::optional<ImportedClipPreparer::PreparedVideo>();
            };
            d.set<ImportFlowClient>(flow);
        };
        TestStore<PState, PAction> store(std::move(initial), Projects{}, std::move(opts));
        switch (ending) {
        case Ending::ownClose:
            store.send(PAction{pa::exportAction{export_action::navigateBack{}}});
            store.send(PAction{pa::exportShown{false}});
            break;
        case Ending::toProjects:
            store.send(PAction{pa::exportAction{export_action::navigateToProjects{}}});
            store.receive<pa::exportShown>();
            break;
        case Ending::batchExportClosed:
            store.send(PAction{pa::exportBatchTapped{group.id}});
            ASSERT_TRUE(store.state().batchExport().isPresented());
            // Nothing starts while the sheet is up.
            store.send(PAction{pa::exportShown{false}});
            store.send(PAction{pa::batchExport{Presented<BatchExportReducer::Action>{
                BatchExportReducer::delegate{BatchExportReducer::dismissed{}}}}});
            break;
        }
        store.finish();
        EXPECT_EQ(*previews, std::vector<std::filesystem::path>{imported.type.url()});
        EXPECT_EQ(*prepared, std::vector<UUID>{shared.id});
        EXPECT_TRUE(store.state().deferredImportPreviews().empty());
    }
}

TEST(ProjectsBatchFlows, BatchExportWaitsForAMemberStillBeingImported) {
    BatchFixture f;
    const auto a = clipProject("a.mov"), b = clipProject("b.mov");
    const auto group = batchOf({a.id, b.id});
    PState initial = f.state();
    initial.set(PState::projectsKey, {a, b});
    initial.set(PState::batchesKey, {group, batchOf({UUID::random(), UUID::random()})});
    initial.set(PState::deferredSharedClipIDsKey, {b.id});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::exportBatchTapped{group.id}}, [](PState& s) {
        s.set(PState::batchNoticeKey,
              BatchNotice{localized("batch.export.preparing_title"), localized("batch.export.preparing_message")});
    });
    // A batch whose members are all gone opens nothing.
    store.send(PAction{pa::exportBatchTapped{store.state().batches()[1].id}});
}

// Holds the render gate as a batch render would, and lets go of it at the latest on destruction.
struct HeldRenderGate {
    bool held = true;
    HeldRenderGate() { BatchRenderGate::shared().acquire(); }
    ~HeldRenderGate() { release(); }
    void release() {
        if (std::exchange(held, false)) BatchRenderGate::shared().release();
    }
};

TEST(ProjectsBatchFlows, TheVideoEditorGetsItsPlayerBackOnlyOnceNoBatchRenderHoldsTheGate) {
    ProjectsFixture f;
    PState closing = f.state();
    const auto clip = clipProject();
    closing.modify(PState::pathKey, [&](PState::Stack& stack) {
        stack.push(ProjectsPath::videoFilterState{
            VideoReducer::State(clip.type.url(), clip, idleEnvironment(), f.loader.loader(), f.defaults)});
    });
    const auto editor = closing.path().ids().back();
    auto store = TestStore<PState, PAction>(
        f.state(), on<pa::exportBatchTapped>([&] { return projects_batch::presentBatchExport(closing); }), f.options());

    HeldRenderGate gate;
    store.send(PAction{pa::exportBatchTapped{UUID::random()}});
    // The hand-back waits on the gate; nothing is sent until the render lets go.
    for (int spins = 0; spins < 50'000'000 && BatchRenderGate::shared().waiterCount() == 0; ++spins)
        std::this_thread::yield();
    ASSERT_EQ(BatchRenderGate::shared().waiterCount(), 1u);
    gate.release();
    store.receive<pa::path>([&](const pa::path& sent) {
        const auto* element = tw::get_if<StackElementAction<ProjectsPath::Action>>(&sent.action);
        const auto* video = element ? tw::get_if<ProjectsPath::videoFilterAction>(&element->action) : nullptr;
        return element && element->id == editor && video &&
               tw::holds_alternative<video_action::returnedFromExport>(video->action);
    });
}

} // namespace
} // namespace tw::test
