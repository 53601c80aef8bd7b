/*
 * Sends actions one at a time to the projects list reducer and states, in a closure, the fields
 * that should differ afterwards; a send without a closure expects no change, except where the
 * store is built with options(false). Actions that come back from effects are then taken with
 * receive, in the order they arrive. Delays run on the fixture's clock, so a delayed action comes
 * once the test advances it. Tests about loading send the load results themselves, because their
 * order decides what is pruned, while others start from a state already marked as loaded.
 */
#include "ProjectsTestSupport.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsStoreNotice.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using namespace std::chrono_literals;

// Builds a state that looks as if both loads had finished. The lists are set directly, so nothing
// is sorted, pruned or scaled down, and a batch may name projects that are not listed. Both flags
// are set because the reducer treats batches differently while the projects are still to come.
PState withProjects(ProjectsFixture& f, std::vector<ProjectData> projects, std::vector<BatchGroup> batches = {}) {
    PState state = f.state();
    state.set(PState::projectsKey, std::move(projects));
    state.set(PState::hasLoadedProjectsKey, true);
    state.set(PState::batchesKey, std::move(batches));
    state.set(PState::hasLoadedBatchesKey, true);
    return state;
}

// The list starts as older, a, b and must end as a, b, older: the project with the early date
// moves last, while the two that tie keep the order they came in. Appearing itself changes no
// state; the new order comes with the sort it triggers.
TEST(ProjectsList, AppearingOnlySortsAndSortingIsStable) {
    ProjectsFixture f;
    auto older = photoProject("older.jpg");
    auto sameA = photoProject("a.jpg");
    auto sameB = photoProject("b.jpg");
    older.editDate = Date::fromSecondsSince1970(1'600'000'000);
    auto store = f.store(withProjects(f, {older, sameA, sameB}));
    store.send(PAction{pa::onAppear{}});
    store.receive<pa::sort>([&](PState& s) { s.set(PState::projectsKey, {sameA, sameB, older}); });
}

TEST(ProjectsList, EverySortChoiceSortsAgain) {
    ProjectsFixture f;
    auto store = f.store();
    // The second round sets the order that is already in place, so the send changes nothing, yet a
    // sort must still follow. A reducer that sorted on a changed value alone would fail here.
    for (int i = 0; i < 2; ++i) {
        store.send(PAction{pa::setSortOrder{SortOrder::oldestFirst}}, [](PState& s) {
            s.modify(PState::projectSortKey, [](ProjectSort& sort) { sort.order = SortOrder::oldestFirst; });
        });
        store.receive<pa::sort>();
    }
    store.send(PAction{pa::setSortType{SortByType::dateCreated}}, [](PState& s) {
        s.modify(PState::projectSortKey, [](ProjectSort& sort) { sort.sortBy = SortByType::dateCreated; });
    });
    store.receive<pa::sort>();
}

// Neither member of the group is a listed project, so pruning would drop it at once. While the
// projects have not loaded, an unknown member proves nothing, and the batch is stored as it came.
TEST(ProjectsList, BatchesBeforeProjectsAreOnlyStored) {
    ProjectsFixture f;
    const auto group = batchOf({UUID::random(), UUID::random()});
    auto store = f.store();
    store.send(PAction{pa::batchesLoaded{{group}}}, [&](PState& s) {
        s.set(PState::batchesKey, {group});
        s.set(PState::hasLoadedBatchesKey, true);
    });
}

TEST(ProjectsList, LoadedProjectsPruneBatchesAndLiftTheLoaderLater) {
    ProjectsFixture f;
    const auto a = photoProject("a.jpg");
    const auto b = photoProject("b.jpg");
    const auto kept = batchOf({a.id, b.id}, "Kept");
    // This batch has one listed member and one unknown id. Pruning leaves it a single member, too
    // few for a batch, so it goes, while the other keeps both of its members.
    const auto gone = batchOf({a.id, UUID::random()}, "Gone");
    auto store = f.store();
    store.send(PAction{pa::projectsLoaded{{a, b}}}, [&](PState& s) {
        s.set(PState::projectsKey, {a, b});
        s.set(PState::hasLoadedProjectsKey, true);
    });
    store.send(PAction{pa::batchesLoaded{{kept, gone}}}, [&](PState& s) {
        s.set(PState::batchesKey, {kept});
        s.set(PState::hasLoadedBatchesKey, true);
    });
    // The wait starts with projectsLoaded, not with the batches, and ends in one loadingFinished.
    // Without this advance the action would never arrive.
    f.clock->advance(500ms);
    store.receive<pa::loadingFinished>();
}

TEST(ProjectsList, LoadedPreviewsAreKeptAtTileSize) {
    ProjectsFixture f;
    auto large = photoProject("large.jpg");
    // 1600 by 900 is scaled by a quarter to 400 by 225, so the width comes down to the tile's and
    // the proportions hold.
    large.previewImage = solidImage(1600, 900);
    auto store = f.store();
    store.send(PAction{pa::projectsLoaded{{large}}}, [&](PState& s) {
        // The downscaled image is made inside the reduce; its size is checked below.
        s.set(PState::projectsKey, store.state().projects());
        s.set(PState::hasLoadedProjectsKey, true);
    });
    const auto& preview = store.state().projects().at(0).previewImage;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width, 400);
    EXPECT_EQ(preview->height, 225);
    f.clock->advance(500ms);
    store.receive<pa::loadingFinished>();
}

TEST(ProjectsList, DeletingABatchMemberDissolvesATwoMemberBatch) {
    ProjectsFixture f;
    const auto a = photoProject("a.jpg");
    const auto b = photoProject("b.jpg");
    const auto loose = photoProject("c.jpg");
    auto store = f.store(withProjects(f, {a, b, loose}, {batchOf({a.id, b.id})}));
    store.send(PAction{pa::toggleProjectSelection{a.id}}, [&](PState& s) { s.set(PState::selectedProjectIDsKey, {a.id}); });
    // Three fields change in this one step. The project leaves the list, its id leaves the
    // selection so that no later bulk action refers to it, and its batch, down to b alone, is
    // dissolved. The remaining member stays in the list as an ordinary project.
    store.send(PAction{pa::projectDeleted{a.id}}, [&](PState& s) {
        s.set(PState::projectsKey, {b, loose});
        s.set(PState::selectedProjectIDsKey, {});
        s.set(PState::batchesKey, {});
    });
    // A project outside any batch changes the list only.
    store.send(PAction{pa::projectDeleted{loose.id}}, [&](PState& s) { s.set(PState::projectsKey, {b}); });
}

// A batch of three with one damaged record stays a batch: the damaged member
// is kept, not pruned, so nothing is rewritten, and the person is told once.
TEST(ProjectsList, AnUnreadableMemberStaysInItsBatch) {
    ProjectsFixture f;
    const auto a = photoProject("a.jpg");
    const auto b = photoProject("b.jpg");
    const UUID damaged = UUID::random();
    const auto group = batchOf({a.id, damaged, b.id});
    auto store = f.store();
    store.send(PAction{pa::projectsLoaded{{a, b}}}, [&](PState& s) {
        s.set(PState::projectsKey, {a, b});
        s.set(PState::hasLoadedProjectsKey, true);
    });
    // The unreadable id arrives before the batches, so it is already known when they are checked
    // against the list. The notice counts one damaged project.
    store.send(PAction{pa::unreadableProjectsFound{{damaged}}}, [&](PState& s) {
        s.set(PState::unreadableProjectIDsKey, {damaged});
        s.set(PState::batchNoticeKey, unreadableProjectsNotice(1));
    });
    store.send(PAction{pa::batchNoticeDismissed{}}, [](PState& s) { s.set(PState::batchNoticeKey, std::nullopt); });
    // The same id again changes nothing: it is already recorded, so the dismissed notice does not
    // come back.
    store.send(PAction{pa::unreadableProjectsFound{{damaged}}});
    // Of the three members one is not in the list, but its id is among the unreadable ones, so the
    // group is stored with all three in their old order.
    store.send(PAction{pa::batchesLoaded{{group}}}, [&](PState& s) {
        s.set(PState::batchesKey, {group});
        s.set(PState::hasLoadedBatchesKey, true);
    });
    f.clock->advance(500ms);
    store.receive<pa::loadingFinished>();
}

// A batch last left at its damaged member opens at its first listed one instead of doing nothing.
TEST(ProjectsList, ABatchLastLeftAtAnUnreadableMemberOpensAtAListedOne) {
    ProjectsFixture f;
    const auto a = photoProject("a.jpg");
    const auto b = photoProject("b.jpg");
    const UUID damaged = UUID::random();
    // The damaged id is both the first member and the last opened one, so neither can be used as
    // it stands. The choice has to move on to a, the first member that is in the list.
    BatchGroup group = batchOf({damaged, a.id, b.id});
    group.lastOpenedID = damaged;
    PState initial = withProjects(f, {a, b}, {group});
    initial.set(PState::unreadableProjectIDsKey, {damaged});
    // What matters here is which project is selected, so the state changes are not spelled out and
    // the actions that follow the opening are skipped.
    auto store = TestStore<PState, PAction>(std::move(initial), Projects{}, f.options(false));
    store.send(PAction{pa::batchTapped{group.id}});
    store.receive<pa::projectSelected>([&](const pa::projectSelected& selected) { return selected.value.id == a.id; });
    store.skipReceivedActions();
}

// With the store out of use, every way in to an import says why and starts nothing.
TEST(ProjectsList, WithTheStoreOutOfUseEveryImportIsRefused) {
    ProjectsFixture f;
    const ProjectLibraryProblem problem{ProjectLibraryProblem::Kind::cannotWrite, "/home/a/default.store", "read-only"};
    const auto group = batchOf({UUID::random(), UUID::random()});
    // These cover a new project, a new batch, the file import both when asked for and when files
    // come back, items from the photo picker, and clips added to an existing batch. A new way to
    // import belongs in this list.
    const PAction asks[] = {
        pa::addProjectTapped{},
        pa::newBatchTapped{},
        pa::filesImport{FilesImportActions::filesTapped{}},
        pa::filesImport{FilesImportActions::filesPicked{{"/home/a/photo.jpg"}}},
        pa::importPickedItems{{PhotosPickerItem{}}, std::nullopt},
        pa::addClipsTapped{group.id},
    };
    // The group must be in the state so that adding clips to it names a batch that exists. Its
    // members are not listed, which is fine because this state skips pruning.
    PState initial = withProjects(f, {}, {group});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::libraryUnavailable{problem}}, [&](PState& s) {
        s.set(PState::libraryProblemKey, problem);
        s.set(PState::batchNoticeKey, libraryUnavailableNotice(problem));
    });
    for (const PAction& ask : asks) {
        // The notice is cleared before each attempt so that the refusal shows up as a change;
        // otherwise the previous round's equal notice would already be in place.
        store.send(PAction{pa::batchNoticeDismissed{}}, [](PState& s) { s.set(PState::batchNoticeKey, std::nullopt); });
        store.send(ask, [&](PState& s) { s.set(PState::batchNoticeKey, importRefusedNotice(problem)); });
    }
    // Told once: a second failure of the same store does not repeat the notice.
    store.send(PAction{pa::batchNoticeDismissed{}}, [](PState& s) { s.set(PState::batchNoticeKey, std::nullopt); });
    store.send(PAction{pa::libraryUnavailable{problem}});
    // Files handed over are refused in one notice, not listed as failures of their own.
    store.send(PAction{pa::mediaImportFailed{"a.jpg", ImportFailureKind::other}},
               [](PState& s) { s.set(PState::pendingImportFailuresKey, ImportFailures{.other = {"a.jpg"}}); });
    // The finish empties the collected failures without raising the failure alert, and the refusal
    // takes its place as the one thing shown.
    store.send(PAction{pa::mediaImportFinished{}}, [&](PState& s) {
        s.set(PState::pendingImportFailuresKey, ImportFailures{});
        s.set(PState::batchNoticeKey, importRefusedNotice(problem));
    });
}

TEST(ProjectsList, LoadingFinishedShowsHeldFailuresOnTopOfTheAlert) {
    ProjectsFixture f;
    PState initial = f.state();
    initial.set(PState::isLoadingKey, true);
    // The alert already holds one failure and another is held back while a project opens. The end
    // of loading clears both flags and adds the held names to the alert by kind: old.heic stays
    // under unsupported and held.mov joins under other. Replacing the alert would lose the first
    // name.
    initial.set(PState::isOpeningProjectKey, true);
    initial.set(PState::importFailureAlertKey, ImportFailures{.unsupported = {"old.heic"}});
    initial.set(PState::heldImportFailuresKey, ImportFailures{.other = {"held.mov"}});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::loadingFinished{}}, [](PState& s) {
        s.set(PState::isLoadingKey, false);
        s.set(PState::isOpeningProjectKey, false);
        s.set(PState::heldImportFailuresKey, std::nullopt);
        s.set(PState::importFailureAlertKey, ImportFailures{.unsupported = {"old.heic"}, .other = {"held.mov"}});
    });
}

TEST(ProjectsList, HeldFailuresThatCountNothingOnlyStopBeingHeld) {
    ProjectsFixture f;
    PState initial = f.state();
    // The held value is present but has no names in it. It must still be reset, and the alert must
    // stay unset, or an empty alert would appear.
    initial.set(PState::heldImportFailuresKey, ImportFailures{});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::loadingFinished{}}, [](PState& s) { s.set(PState::heldImportFailuresKey, std::nullopt); });
}

TEST(ProjectsList, VersionUpdatePresentsWhatIsNewOnlyWhenTrue) {
    ProjectsFixture f;
    auto store = f.store();
    store.send(PAction{pa::versionUpdate{false}});
    // The presented value is made inside the reduce, so the expectation reads it back from the
    // store and pins that no other field moves. The false that follows must not take the
    // presentation away again.
    store.send(PAction{pa::versionUpdate{true}}, [&](PState& s) { s.set(PState::whatIsNewKey, store.state().whatIsNew()); });
    store.send(PAction{pa::versionUpdate{false}});
}

TEST(ProjectsList, ACopyShowsAtTheEndUntilItIsSortedAndSaved) {
    ProjectsFixture f;
    const auto original = photoProject("a.jpg");
    auto store = f.store(withProjects(f, {original}));
    store.send(PAction{pa::copyProject{original}}, [&](PState& s) {
        // The copy gets its new id inside the reduce, so it is read back from the end of the list,
        // behind the untouched original.
        s.set(PState::projectsKey, {original, store.state().projects().back()});
    });
    // Held by value, because the sort below moves the copy to the front and a reference into the
    // list would no longer name it.
    const auto copy = store.state().projects().back();
    EXPECT_NE(copy.id, original.id);
    EXPECT_EQ(copy.type, original.type);
    // The order is sort, then save, then the answer that it was saved, so the copy has its place
    // in the list before it is written.
    store.receive<pa::sort>([&](PState& s) { s.set(PState::projectsKey, {copy, original}); });
    store.receive<pa::saveProject>();
    store.receive<pa::projectSaved>();
}

} // namespace
} // namespace tw::test
