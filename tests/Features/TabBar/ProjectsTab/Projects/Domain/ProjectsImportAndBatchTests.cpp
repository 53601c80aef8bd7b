#include "ProjectsTestSupport.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsGridQueries.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using namespace std::chrono_literals;

ImportedMedia imported(const ProjectData& project, std::string name = "shared.jpg") {
    return ImportedMedia{project, std::move(name), nullptr, false};
}

TEST(ProjectsMediaImport, TheFirstItemOpensAndTheNextShowsTheBanner) {
    ProjectsFixture f;
    const auto first = photoProject("first.jpg");   // the editor reads the photo itself; here it is no file
    const auto second = photoProject("second.jpg");
    auto store = f.store();
    store.send(PAction{pa::mediaImportStarted{}}, [](PState& s) { s.set(PState::isImportingMediaKey, true); });
    store.send(PAction{pa::mediaImported{imported(first), true}}, [&](PState& s) {
        s.set(PState::projectsKey, {first});
        s.set(PState::hasOpenedImportedProjectKey, true);
        s.set(PState::isImportingMediaKey, false);
        s.set(PState::isLoadingKey, true);
        s.set(PState::heldImportFailuresKey, ImportFailures{});
    });
    store.receive<pa::sort>();
    // The photo cannot be read, so no editor opens, the screen says so and the loading ends.
    store.receive<pa::batchNoticeShown>([](PState& s) {
        s.set(PState::batchNoticeKey, BatchNotice{localized("projects.unreadable_photo.title"),
                                                  localized("projects.unreadable_photo.message")});
    });
    store.receive<pa::loadingFinished>([](PState& s) {
        s.set(PState::isLoadingKey, false);
        s.set(PState::heldImportFailuresKey, std::nullopt);
    });
    store.send(PAction{pa::mediaImported{imported(second, "second.jpg"), true}}, [&](PState& s) {
        s.set(PState::projectsKey, {second, first});
        s.set(PState::importBannerKey, ImportBanner{second, "second.jpg"});
    });
    store.receive<pa::sort>([&](PState& s) { s.set(PState::projectsKey, store.state().projects()); });
    f.clock->advance(3s);
    // A third item replaces the banner and restarts its 5 s.
    store.send(PAction{pa::mediaImported{imported(second, "again.jpg"), true}},
               [&](PState& s) { s.set(PState::importBannerKey, ImportBanner{second, "again.jpg"}); });
    store.receive<pa::sort>();
    f.clock->advance(3s);
    f.clock->advance(2s);
    store.receive<pa::importBannerDismissed>([](PState& s) { s.set(PState::importBannerKey, std::nullopt); });
}

TEST(ProjectsMediaImport, WhileExportIsUpItemsAreOnlyListed) {
    ProjectsFixture f;
    PState initial = f.state();
    initial.set(PState::exportShownKey, true);
    auto store = f.store(std::move(initial));
    const auto clip = clipProject();
    ImportedMedia media{clip, "clip.mov", nullptr, true};
    store.send(PAction{pa::mediaImported{media, true}}, [&](PState& s) {
        s.set(PState::projectsKey, {clip});
        s.set(PState::deferredImportPreviewsKey, {{clip.id, "clip.mov"}});
    });
    store.receive<pa::sort>();
}

TEST(ProjectsMediaImport, FailuresOfARunAreShownTogetherAtItsEnd) {
    ProjectsFixture f;
    auto store = f.store();
    store.send(PAction{pa::mediaImportFinished{}});
    store.send(PAction{pa::mediaImportFailed{"a.xyz", ImportFailureKind::unsupported}},
               [](PState& s) { s.set(PState::pendingImportFailuresKey, ImportFailures{.unsupported = {"a.xyz"}}); });
    store.send(PAction{pa::mediaImportFailed{"b.mov", ImportFailureKind::other}}, [](PState& s) {
        s.set(PState::pendingImportFailuresKey, ImportFailures{.unsupported = {"a.xyz"}, .other = {"b.mov"}});
    });
    store.send(PAction{pa::mediaImportFinished{}}, [](PState& s) {
        s.set(PState::pendingImportFailuresKey, ImportFailures{});
        s.set(PState::importFailureAlertKey, ImportFailures{.unsupported = {"a.xyz"}, .other = {"b.mov"}});
    });
    store.send(PAction{pa::importFailureAlertDismissed{}}, [](PState& s) { s.set(PState::importFailureAlertKey, std::nullopt); });
}

TEST(ProjectsMediaImport, ADeferredPreviewFillsOnlyWhatIsMissingOrRemovesTheClip) {
    ProjectsFixture f;
    auto clip = clipProject();
    const auto kept = solidImage(2, 2);
    clip.previewImage = kept;
    auto unusable = clipProject("bad.mov");
    PState initial = f.state();
    initial.set(PState::projectsKey, {clip, unusable});
    auto store = f.store(std::move(initial));
    auto filled = clip;
    filled.videoDuration = 4.5;
    store.send(PAction{pa::deferredImportPreviewLoaded{clip.id, "clip.mov", VideoPreview{solidImage(3, 3), 4.5}}},
               [&](PState& s) { s.set(PState::projectsKey, {filled, unusable}); });
    EXPECT_EQ(store.state().projects().front().previewImage, kept);
    store.receive<pa::saveProject>();
    store.receive<pa::projectSaved>();
    store.send(PAction{pa::deferredImportPreviewLoaded{unusable.id, "bad.mov", std::nullopt}}, [&](PState& s) {
        s.set(PState::projectsKey, {filled});
        s.set(PState::importFailureAlertKey, ImportFailures{.unsupported = {"bad.mov"}});
    });
    store.receive<pa::deleteProject>();
    store.receive<pa::projectDeleted>();
}

TEST(ProjectsSelection, SelectAllTogglesBetweenAllAndNone) {
    ProjectsFixture f;
    const auto a = photoProject("a.jpg");
    const auto b = photoProject("b.jpg");
    PState initial = f.state();
    initial.set(PState::projectsKey, {a, b});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::selectTapped{}}, [](PState& s) { s.set(PState::isSelectingKey, true); });
    store.send(PAction{pa::toggleProjectSelection{a.id}}, [&](PState& s) { s.set(PState::selectedProjectIDsKey, {a.id}); });
    store.send(PAction{pa::selectAllTapped{}}, [&](PState& s) { s.set(PState::selectedProjectIDsKey, {a.id, b.id}); });
    store.send(PAction{pa::selectAllTapped{}}, [&](PState& s) { s.set(PState::selectedProjectIDsKey, {}); });
    store.send(PAction{pa::cancelSelectionTapped{}}, [](PState& s) { s.set(PState::isSelectingKey, false); });
}

TEST(ProjectsBatches, RenamingTrimsAndKeepsFortyCharacters) {
    ProjectsFixture f;
    auto group = batchOf({UUID::random(), UUID::random()}, "Old");
    PState initial = f.state();
    initial.set(PState::batchesKey, {group});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::renameBatchTapped{group.id}}, [&](PState& s) {
        s.set(PState::renamingBatchIDKey, group.id);
        s.set(PState::batchNameDraftKey, "Old");
    });
    store.send(PAction{BindingAction<PState>::set(PState::batchNameDraftKey, std::string("   "))},
               [](PState& s) { s.set(PState::batchNameDraftKey, "   "); });
    store.send(PAction{pa::renameBatchConfirmed{}});
    const std::string long45 = "  " + std::string(45, 'x') + "\n";
    store.send(PAction{BindingAction<PState>::set(PState::batchNameDraftKey, long45)},
               [&](PState& s) { s.set(PState::batchNameDraftKey, long45); });
    store.send(PAction{pa::renameBatchConfirmed{}}, [&](PState& s) {
        group.name = std::string(40, 'x');
        s.set(PState::batchesKey, {group});
        s.set(PState::renamingBatchIDKey, std::nullopt);
    });
}

TEST(ProjectsBatches, AFullBatchTakesNoMoreClips) {
    ProjectsFixture f;
    std::vector<ProjectData> clips;
    std::vector<UUID> ids;
    for (int i = 0; i < 20; ++i) {
        clips.push_back(clipProject("c" + std::to_string(i) + ".mov"));
        ids.push_back(clips.back().id);
    }
    const auto full = batchOf(ids, "Trip");
    PState initial = f.state();
    initial.set(PState::projectsKey, clips);
    initial.set(PState::batchesKey, {full});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::addClipsTapped{full.id}}, [&](PState& s) {
        s.set(PState::batchNoticeKey,
              BatchNotice{formatLocalized(localized("projects.batch_full.title"), {"Trip"}),
                          formatLocalized(localized("projects.batch_full.make_new_clips"), {"20"})});
    });
}

TEST(ProjectsBatches, DeletingABatchDeletesItsProjectsUngroupingDoesNot) {
    ProjectsFixture f;
    const auto a = photoProject("a.jpg");
    const auto b = photoProject("b.jpg");
    const auto c = photoProject("c.jpg");
    const auto d = photoProject("d.jpg");
    const auto first = batchOf({a.id, b.id});
    const auto second = batchOf({c.id, d.id});
    PState initial = f.state();
    initial.set(PState::projectsKey, {a, b, c, d});
    initial.set(PState::batchesKey, {first, second});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::ungroupBatchTapped{first.id}}, [&](PState& s) { s.set(PState::pendingUngroupBatchIDKey, first.id); });
    store.send(PAction{pa::ungroupBatchConfirmed{}}, [&](PState& s) {
        s.set(PState::pendingUngroupBatchIDKey, std::nullopt);
        s.set(PState::batchesKey, {second});
    });
    store.send(PAction{pa::deleteBatchTapped{second.id}}, [&](PState& s) {
        s.set(PState::pendingBatchDeletionIDKey, second.id);
        s.set(PState::pendingBatchDeletionCountKey, 2);
        s.set(PState::pendingBatchDeletionIsVideoKey, false);
    });
    store.send(PAction{pa::deleteBatchConfirmed{}}, [&](PState& s) {
        s.set(PState::pendingBatchDeletionIDKey, std::nullopt);
        s.set(PState::batchesKey, {});
    });
    store.receive<pa::deleteProject>();
    store.receive<pa::deleteProject>();
    // The two deletes run side by side: either may finish first.
    store.receive<pa::projectDeleted>([&](PState& s) { s.set(PState::projectsKey, store.state().projects()); });
    store.receive<pa::projectDeleted>([&](PState& s) { s.set(PState::projectsKey, {a, b}); });
}

TEST(ProjectsEntryPoints, ARunningBatchImportBlocksNewWork) {
    ProjectsFixture f;
    PState initial = f.state();
    initial.set(PState::batchImportKey, BatchImportState{});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::addProjectTapped{}});
    store.receive<pa::batchNoticeShown>([](PState& s) { s.set(PState::batchNoticeKey, BatchNotice::importBusy()); });
    store.send(PAction{pa::newBatchTapped{}});
    store.receive<pa::batchNoticeShown>();
}

TEST(ProjectsEntryPoints, ThePermissionScreenLeadsOnToThePicker) {
    ProjectsFixture f;
    auto store = f.store();
    store.send(PAction{pa::addProjectTapped{}});
    store.receive<pa::askGalleryAccess>();
    store.receive<pa::navigateToGalleryPermission>(
        [&](PState& s) { s.set(PState::galleryAccessKey, store.state().galleryAccess()); });
    // The screen records that it asked, then asks to be dismissed.
    ASSERT_TRUE(f.defaults.setBool(PState::kGalleryAccessAskedKey, true));
    store.send(PAction{pa::galleryAccess{Presented<GalleryPermissionReducer::Action>{GalleryPermissionReducer::dismiss{}}}},
               [](PState& s) { s.set(PState::galleryAccessKey, PState::GalleryAccess{}); });
    store.receive<pa::addProjectTapped>();
    store.receive<pa::askGalleryAccess>();
    store.receive<pa::showGalleryPicker>([](PState& s) { s.set(PState::isPresentedPhotosPickerKey, true); });
}

TEST(ProjectsEntryPoints, SwipingThePermissionScreenAwayDropsAMediaChange) {
    ProjectsFixture f;
    PState initial = f.state();
    initial.set(PState::projectToMediaChangeKey, photoProject());
    initial.set(PState::galleryAccessKey, PState::GalleryAccess(GalleryPermissionReducer::State(f.defaults)));
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::galleryAccess{Dismiss{}}}, [](PState& s) {
        s.set(PState::projectToMediaChangeKey, std::nullopt);
        s.set(PState::galleryAccessKey, PState::GalleryAccess{});
    });
}

// The sheet's own close and a dismissal from outside both empty the slot
// through the same follow-up work.
TEST(ProjectsEntryPoints, BatchExportClosingEmptiesItsSlot) {
    const PresentationAction<BatchExportReducer::Action> closings[] = {
        Presented<BatchExportReducer::Action>{BatchExportReducer::delegate{BatchExportReducer::dismissed{}}},
        Dismiss{}};
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.index());
        ProjectsFixture f;
        const auto a = photoProject("a.jpg"), b = photoProject("b.jpg");
        const auto group = batchOf({a.id, b.id});
        PState initial = f.state();
        initial.set(PState::projectsKey, {a, b});
        initial.set(PState::batchesKey, {group});
        auto store = f.store(std::move(initial));
        store.send(PAction{pa::exportBatchTapped{group.id}},
                   [&](PState& s) { s.set(PState::batchExportKey, store.state().batchExport()); });
        ASSERT_TRUE(store.state().batchExport().isPresented());
        store.send(PAction{pa::batchExport{closing}},
                   [](PState& s) { s.set(PState::batchExportKey, PState::BatchExport{}); });
    }
}

TEST(ProjectsGrid, BatchesCollapseAtTheirFirstMember) {
    ProjectsFixture f;
    PState state = f.state();
    const auto a = photoProject("a.jpg");
    const auto b = photoProject("b.jpg");
    const auto c = photoProject("c.jpg");
    const auto d = photoProject("d.jpg");
    const auto group = batchOf({d.id, b.id, UUID::random()});
    state.set(PState::projectsKey, {a, b, c, d});
    state.set(PState::batchesKey, {group, batchOf({UUID::random(), UUID::random()})});
    const std::vector<ProjectsGridItem> expected{
        {ProjectsGridItem::project{a}}, {ProjectsGridItem::batch{group, {d, b}}}, {ProjectsGridItem::project{c}}};
    EXPECT_EQ(gridItems(state), expected);
}

TEST(ProjectsGrid, TilesAreReadFromTheStateAndNeverFromAPlaceThatNowHoldsAnotherRecord) {
    ProjectsFixture f;
    const auto a = photoProject("a.jpg");
    const auto b = photoProject("b.jpg");
    const auto c = photoProject("c.jpg");
    const auto group = batchOf({c.id, b.id});
    struct Case {
        const char* what;
        std::function<void(PState&)> change;
        std::vector<bool> readable; // per tile listed before the change: a, the batch
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](PState&) {}, {true, true}},
        {"a record measured again in its place",
         [&](PState& s) { s.modify(PState::projectsKey, [](std::vector<ProjectData>& l) { l[0].dataSize = 4096; }); },
         {true, true}},
        {"the first project deleted",
         [&](PState& s) { s.set(PState::projectsKey, {b, c}); },
         {false, false}},
        {"the list sorted the other way", [&](PState& s) { s.set(PState::projectsKey, {c, b, a}); }, {false, false}},
        {"the batch ungrouped", [&](PState& s) { s.set(PState::batchesKey, {}); }, {true, false}},
    };
    for (const auto& t : cases) {
        PState state = f.state();
        state.set(PState::projectsKey, {a, b, c});
        state.set(PState::batchesKey, {group});
        const auto entries = gridEntries(state);
        ASSERT_EQ(entries.size(), 2u) << t.what;
        t.change(state);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto item = gridItem(state, entries[i]);
            ASSERT_EQ(item.has_value(), t.readable[i]) << t.what << " tile " << i;
            if (!item) continue;
            EXPECT_EQ(item->id(), entries[i].id()) << t.what;
            if (const auto* single = std::get_if<ProjectsGridItem::project>(&item->value)) {
                EXPECT_EQ(single->value, state.projects()[0]) << t.what << ": the state's record as it is now";
            }
        }
    }
}

TEST(ProjectsGrid, BusyQueriesFollowTheirConditions) {
    ProjectsFixture f;
    struct Case {
        const char* name;
        std::function<void(PState&)> setUp;
        bool importBusy, progress, busyOrPresenting;
    };
    const std::vector<Case> cases{
        {"default", [](PState&) {}, false, false, false},
        {"large-copy question", [](PState& s) {
             s.set(PState::filesImportKey, FilesImportStatus{.largeCopyWarning = LargeCopyWarning{}});
         }, false, false, true},
        {"batch import waiting for the cloud answer", [](PState& s) {
             s.set(PState::batchImportKey, BatchImportState{});
             s.set(PState::pendingICloudBatchImportKey, PendingICloudBatchImport{});
         }, true, false, false},
        {"picked but no picker", [](PState& s) { s.set(PState::pickerSelectionKey, {PhotosPickerItem{}}); }, false, false, true},
        {"export gone but on screen", [](PState& s) { s.set(PState::exportShownKey, true); }, false, false, true},
        {"download", [](PState& s) { s.set(PState::originalVideoDownloadKey, OriginalVideoDownloadState{}); }, false, true, true},
    };
    for (const auto& c : cases) {
        PState state = f.state();
        c.setUp(state);
        EXPECT_EQ(isImportBusy(state), c.importBusy) << c.name;
        EXPECT_EQ(showsImportProgress(state), c.progress) << c.name;
        EXPECT_EQ(isBusyOrPresenting(state), c.busyOrPresenting) << c.name;
        EXPECT_EQ(isEditorOpenOrBusy(state), c.busyOrPresenting) << c.name;
    }
}

} // namespace
} // namespace tw::test
