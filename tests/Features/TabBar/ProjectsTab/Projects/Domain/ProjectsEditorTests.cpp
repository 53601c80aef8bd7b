#include "ProjectsTestSupport.h"

#include "Persistence/Projects/ProjectsStore.h"
#include "Platform/Image/IO/ImageEncoder.h"

#include "Platform/Foundation/Localizer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tw::test {
namespace {

using namespace std::chrono_literals;

BitmapImage still() { return BitmapImage{solidImage(8, 6)}; }

PAction toElement(StackElementID id, ImageReducer::Action action) {
    return PAction{pa::path{StackElementAction<ProjectsPath::Action>{id, ProjectsPath::imageFilterAction{std::move(action)}}}};
}

PAction toElement(StackElementID id, VideoReducer::Action action) {
    return PAction{pa::path{StackElementAction<ProjectsPath::Action>{id, ProjectsPath::videoFilterAction{std::move(action)}}}};
}

// A projects store file and Documents folder of the test's own; each open()
// reads the file afresh, as a relaunch does.
struct DiskStore {
    TemporaryDirectory root{"tintwell-projects-store"};
    std::filesystem::path documents = root / "Documents";

    DiskStore() { std::filesystem::create_directories(documents); }

    std::shared_ptr<ProjectsRepository> open() const {
        auto container = projects_store::openContainer(root / "default.store");
        EXPECT_TRUE(container.has_value());
        return std::make_shared<ProjectsRepository>(
            std::move(*container), [folder = documents] { return ProjectDataModelMapper(folder); }, documents);
    }
    ProjectData media(const std::string& name) const {
        std::ofstream(documents / name) << "media";
        const auto file = documents / name;
        return ProjectData::make(file.extension() == ".mov" ? ProjectType::video(file) : ProjectType::image(file));
    }
    std::optional<ProjectData> storedAfterRelaunch(const UUID& id) const {
        auto projects = open()->fetchProjects();
        if (!projects) return std::nullopt;
        for (auto& project : *projects)
            if (project.id == id) return std::move(project);
        return std::nullopt;
    }
};

// A feature store that writes to `disk`.
TestStore<PState, PAction> storeWritingTo(ProjectsFixture& f, PState initial, const DiskStore& disk,
                                          bool exhaustive = false) {
    auto options = f.options(exhaustive);
    options.dependencies = [base = options.dependencies, repository = disk.open()](DependencyValues& d) {
        base(d);
        d.set<ProjectsRepositoryKey>(repository);
    };
    return TestStore<PState, PAction>(std::move(initial), Projects{}, std::move(options));
}

// A photo editor as it is once it has appeared: holding its picture.
ProjectsPath::State photoEditorOnScreen(ProjectsFixture& f, const ProjectData& project) {
    PanelReducerState panel(f.loader.loader(), nullptr, nullptr, nullptr, project);
    panel.set(PanelReducerState::originalImageKey, solidImage(8, 6));
    return ProjectsPath::imageFilterState{ImageReducer::State(still(), std::move(panel), f.defaults)};
}

// The photo editor's action as it reaches the feature through the stack.
const ImageReducer::Action* photoEditorAction(const pa::path& p) {
    const auto* element = tw::get_if<StackElementAction<ProjectsPath::Action>>(&p.action);
    const auto* photo = element ? tw::get_if<ProjectsPath::imageFilterAction>(&element->action) : nullptr;
    return photo ? &photo->action : nullptr;
}

template <class Case>
bool fromPhotoEditor(const pa::path& p) {
    const auto* action = photoEditorAction(p);
    return action && tw::holds_alternative<Case>(*action);
}

bool photoPanelLeft(const pa::path& p) {
    const auto* action = photoEditorAction(p);
    const auto* panel = action ? tw::get_if<image_action::panel>(action) : nullptr;
    return panel && tw::holds_alternative<PanelActions::onDisappear>(panel->action);
}

// Pushes one photo editor the way opening a listed project does.
void openListedPhoto(TestStore<PState, PAction>& store, TestClock& clock, const ProjectData& project) {
    store.send(PAction{pa::navigateToImageFilter{still(), project}}, [&](PState& s) { s.set(PState::pathKey, store.state().path()); });
    clock.advance(400ms);
    store.receive<pa::loadingFinished>();
}

TEST(ProjectsEditor, ASecondTapWhileOpeningIsIgnored) {
    ProjectsFixture f;
    const auto clip = clipProject();
    PState initial = f.state();
    initial.set(PState::isOpeningProjectKey, true);
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::projectSelected{clip}});
}

// A photo whose file is gone or was overwritten opens no editor: the projects
// screen says why, lifts the loader, and leaves the file as it found it.
TEST(ProjectsEditor, AnUnreadablePhotoIsToldOnTheProjectsScreen) {
    ProjectsFixture f;
    const auto damaged = f.home / "damaged.jpg";
    std::ofstream(damaged, std::ios::binary) << "xxxxx";
    for (const auto& file : {f.home / "missing.jpg", damaged}) {
        SCOPED_TRACE(file.filename().string());
        auto store = f.store();
        store.send(PAction{pa::projectSelected{ProjectData::make(ProjectType::image(file))}},
                   [](PState& s) { s.set(PState::isOpeningProjectKey, true); });
        store.receive<pa::batchNoticeShown>([](PState& s) {
            s.set(PState::batchNoticeKey, BatchNotice{"This photo could not be opened",
                                                      "Its file in your library is damaged or missing."});
        });
        store.receive<pa::loadingFinished>([](PState& s) { s.set(PState::isOpeningProjectKey, false); });
        EXPECT_TRUE(store.state().path().empty());
    }
    std::ifstream in(damaged, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "xxxxx");
}

TEST(ProjectsEditor, AReadablePhotoOpensItsEditor) {
    ProjectsFixture f;
    const auto file = f.home / "photo.png";
    const auto bytes = encodePNG(*solidImage(6, 4));
    ASSERT_TRUE(bytes.has_value());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                static_cast<std::streamsize>(bytes->size()));
    auto project = ProjectData::make(ProjectType::image(file));
    PState initial = f.state();
    initial.set(PState::projectsKey, {project});
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::projectSelected{project}}, [](PState& s) { s.set(PState::isOpeningProjectKey, true); });
    store.receive<pa::navigateToImageFilter>([&](PState& s) {
        s.set(PState::isOpeningProjectKey, false);
        s.set(PState::pathKey, store.state().path());
    });
    EXPECT_EQ(store.state().path().size(), 1u);
    f.clock->advance(400ms);
    store.receive<pa::loadingFinished>();
}

TEST(ProjectsEditor, ANewProjectIsSavedWithAReducedPreviewOnce) {
    ProjectsFixture f;
    const auto project = photoProject();
    auto store = f.store();
    store.send(PAction{pa::navigateToImageFilter{BitmapImage{solidImage(800, 600)}, project}},
               [&](PState& s) { s.set(PState::pathKey, store.state().path()); });
    store.receive<pa::saveProject>([](const pa::saveProject& save) {
        return save.value.previewImage && save.value.previewImage->width == 400;
    });
    store.receive<pa::projectSaved>();
    f.clock->advance(400ms);
    store.receive<pa::loadingFinished>();
}

TEST(ProjectsEditor, AMediaChangeKeepsTheProjectIdAndSavesIt) {
    ProjectsFixture f;
    const auto old = photoProject("old.jpg");
    const auto replacement = photoProject("new.jpg");
    PState initial = f.state();
    initial.set(PState::projectsKey, {old});
    initial.set(PState::projectToMediaChangeKey, old);
    auto store = f.store(std::move(initial));
    store.send(PAction{pa::navigateToImageFilter{still(), replacement}}, [&](PState& s) {
        s.set(PState::pathKey, store.state().path());
        s.set(PState::projectToMediaChangeKey, std::nullopt);
    });
    store.receive<pa::saveProject>([&](const pa::saveProject& save) {
        return save.value.id == old.id && save.value.type == replacement.type;
    });
    store.receive<pa::projectSaved>();
    f.clock->advance(400ms);
    store.receive<pa::loadingFinished>();
}

TEST(ProjectsEditor, PopToBackClosesTheEditorAndThoseAboveIt) {
    ProjectsFixture f;
    const auto a = photoProject("a.jpg");
    const auto b = photoProject("b.jpg");
    PState initial = f.state();
    initial.set(PState::projectsKey, {a, b});
    auto store = f.store(std::move(initial));
    openListedPhoto(store, *f.clock, a);
    openListedPhoto(store, *f.clock, b);
    const auto first = store.state().path().ids().front();
    store.send(toElement(first, image_action::popToBack{}), [](PState& s) { s.set(PState::pathKey, PState::Stack{}); });
    // What the closing editor still sends reaches the core only.
    store.skipReceivedActions();
    // The element is gone: its late action reaches the core only.
    store.send(toElement(first, image_action::showOriginalImage{true}));
}

TEST(ProjectsEditor, ExportFromThePhotoEditorAndBack) {
    ProjectsFixture f;
    const auto a = photoProject("a.jpg");
    PState initial = f.state();
    initial.set(PState::projectsKey, {a});
    auto store = f.store(std::move(initial));
    openListedPhoto(store, *f.clock, a);
    const auto id = store.state().path().ids().back();
    store.send(toElement(id, image_action::navigateToExport{still(), CurrentBaseLog::regular, std::nullopt}),
               [&](PState& s) {
                   s.set(PState::exportStateKey, store.state().exportState());
                   s.set(PState::exportShownKey, true);
               });
    EXPECT_EQ(store.state().exportState()->error().title(), localized("error.generic.title"));
    store.send(PAction{pa::exportShown{true}});
    store.send(PAction{pa::exportAction{export_action::navigateBack{}}}, [](PState& s) {
        s.set(PState::exportShownKey, false);
        s.set(PState::exportStateKey, std::nullopt);
    });
}

// The list shares the exporting clip's stills with its editor, and its preview
// may be a whole graded frame: through the export the list keeps only a
// preview of the size the grid reads at a launch.
TEST(ProjectsEditor, TheListLetsGoOfAnExportingClipsStills) {
    ProjectsFixture f;
    auto clip = clipProject();
    clip.originalImage = solidImage(1600, 900);
    clip.resizedImage = solidImage(200, 113);
    clip.previewImage = solidImage(1600, 900);
    const auto other = photoProject("other.jpg");
    PState initial = f.state();
    initial.set(PState::projectsKey, {clip, other});
    initial.modify(PState::pathKey, [&](PState::Stack& stack) {
        stack.push(ProjectsPath::videoFilterState{
            VideoReducer::State(clip.type.url(), clip, idleEnvironment(), f.loader.loader(), f.defaults)});
    });
    auto store = TestStore<PState, PAction>(std::move(initial), Projects{}, f.options(false));
    const auto editor = store.state().path().ids().back();
    store.send(toElement(editor, video_action::navigateToExport{ExportVideoInputs{}, nullptr, nullptr}));
    ASSERT_TRUE(store.state().exportState());
    const ProjectData& listed = store.state().projects()[0];
    EXPECT_FALSE(listed.originalImage);
    EXPECT_FALSE(listed.resizedImage);
    ASSERT_TRUE(listed.previewImage);
    EXPECT_EQ(listed.previewImage->width, 400);
    EXPECT_EQ(listed.previewImage->height, 225);
    EXPECT_EQ(store.state().projects()[1].previewImage, other.previewImage) << "other projects are left alone";
    store.skipReceivedActions();
}

TEST(ProjectsEditor, SyncSwitchedOnOnlyAsksForConfirmation) {
    ProjectsFixture f;
    const auto a = photoProject("a.jpg");
    const auto b = photoProject("b.jpg");
    const auto group = batchOf({a.id, b.id});
    PState initial = f.state();
    initial.set(PState::projectsKey, {a, b});
    initial.set(PState::batchesKey, {group});
    auto store = f.store(std::move(initial));
    store.send(toElement(StackElementID{99}, image_action::batchSyncChanged{true, a}), [&](PState& s) {
        s.set(PState::batchSyncConfirmationKey, BatchSyncConfirmation{group.id, a, 2});
    });
    store.send(PAction{pa::batchSyncDismissed{}}, [](PState& s) { s.set(PState::batchSyncConfirmationKey, std::nullopt); });
}

TEST(ProjectsEditor, SavedProjectsReplaceTheirEntryOrAreAppended) {
    ProjectsFixture f;
    auto a = photoProject("a.jpg");
    PState initial = f.state();
    initial.set(PState::projectsKey, {a});
    auto store = f.store(std::move(initial));
    auto edited = a;
    edited.editDate = Date::fromSecondsSince1970(1'800'000'000);
    const auto fresh = photoProject("b.jpg");
    // Each save sorts the list again.
    store.send(toElement(StackElementID{7}, image_action::projectSaved{edited}),
               [&](PState& s) { s.set(PState::projectsKey, {edited}); });
    store.receive<pa::sort>();
    store.send(toElement(StackElementID{7}, image_action::projectSaved{fresh}),
               [&](PState& s) { s.set(PState::projectsKey, {edited, fresh}); });
    store.receive<pa::sort>();
}

// The editors store nothing themselves: unless the feature writes what they hand
// back, a relaunch shows the project as it was before the edit.
TEST(ProjectsEditor, WhatAnEditorHandsBackIsStoredForTheNextLaunch) {
    struct Case {
        const char* name;
        bool video;
        bool inBatch;
    };
    for (const Case c : {Case{"photo", false, false}, Case{"clip", true, false}, Case{"batch member", false, true}}) {
        SCOPED_TRACE(c.name);
        ProjectsFixture f;
        DiskStore disk;
        const ProjectData project = disk.media(c.video ? "a.mov" : "a.jpg");
        const ProjectData other = disk.media("b.jpg");
        ASSERT_TRUE(disk.open()->saveProject(project));
        ASSERT_TRUE(disk.open()->saveProject(other));
        PState initial = f.state();
        initial.set(PState::projectsKey, {project, other});
        if (c.inBatch) initial.set(PState::batchesKey, {batchOf({project.id, other.id})});
        auto store = storeWritingTo(f, std::move(initial), disk);

        ProjectData edited = project;
        edited.filterDataName = "Portra 400";
        edited.filterIntensity = 42;
        edited.previewImage = solidImage(8, 6);
        if (c.video) store.send(toElement(StackElementID{7}, video_action::projectSaved{edited}));
        else store.send(toElement(StackElementID{7}, image_action::projectSaved{edited}));
        store.skipReceivedActions();
        store.finish();

        const auto stored = disk.storedAfterRelaunch(project.id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->filterDataName, "Portra 400");
        EXPECT_EQ(stored->filterIntensity, 42);
        // A project of its own keeps the preview the editor graded; a member's is the batch's to render.
        EXPECT_EQ(stored->previewImage != nullptr, !c.inBatch);
    }
}

// Once an editor's project is stored, the list names its stills' files as a
// launch does, instead of holding their pixels for the rest of the session;
// the next editor reads them again.
TEST(ProjectsEditor, AStoredProjectsStillsAreListedAsTheirFiles) {
    for (const bool video : {false, true}) {
        SCOPED_TRACE(video ? "clip" : "photo");
        ProjectsFixture f;
        DiskStore disk;
        const ProjectData project = disk.media(video ? "a.mov" : "a.jpg");
        ASSERT_TRUE(disk.open()->saveProject(project));
        PState initial = f.state();
        initial.set(PState::projectsKey, {project});
        auto store = storeWritingTo(f, std::move(initial), disk);

        ProjectData edited = project;
        edited.originalImage = solidImage(8, 6);
        edited.resizedImage = solidImage(4, 3);
        if (video) store.send(toElement(StackElementID{7}, video_action::projectSaved{edited}));
        else store.send(toElement(StackElementID{7}, image_action::projectSaved{edited}));
        store.receiveAll();
        store.finish();

        const ProjectData& listed = store.state().projects().front();
        EXPECT_EQ(listed.originalImage, nullptr);
        EXPECT_EQ(listed.resizedImage, nullptr);
        const auto stored = disk.storedAfterRelaunch(project.id);
        ASSERT_TRUE(stored && stored->unreadOriginal && stored->unreadResized);
        EXPECT_EQ(listed.unreadOriginal, stored->unreadOriginal);
        EXPECT_EQ(listed.unreadResized, stored->unreadResized);
        const auto original = readStoredStill(*listed.unreadOriginal);
        ASSERT_TRUE(original);
        EXPECT_EQ(original->width, 8);
    }
}

// Only the pictures the store wrote are let go: a newer edit's stills, handed
// back while the write was on its way, stay until their own write.
TEST(ProjectsEditor, StillsHandedBackSinceTheWriteStayListed) {
    ProjectsFixture f;
    ProjectData project = photoProject("a.jpg");
    project.originalImage = solidImage(8, 6);
    project.resizedImage = solidImage(4, 3);
    PState initial = f.state();
    initial.set(PState::projectsKey, {project});
    auto store = f.store(std::move(initial));
    const std::filesystem::path original = "/stored/original.jpg", resized = "/stored/resized.jpg";

    // The list compares projects without their stills, so they are looked at directly.
    const auto listed = [&] { return store.state().projects().front(); };
    store.send(PAction{pa::stillsStored{project.id, solidImage(8, 6), solidImage(4, 3), original, resized}});
    EXPECT_EQ(listed().originalImage, project.originalImage);
    EXPECT_EQ(listed().resizedImage, project.resizedImage);
    EXPECT_FALSE(listed().unreadOriginal || listed().unreadResized);

    store.send(PAction{pa::stillsStored{project.id, project.originalImage, solidImage(4, 3), original, resized}});
    EXPECT_EQ(listed().originalImage, nullptr);
    EXPECT_EQ(listed().unreadOriginal, original);
    EXPECT_EQ(listed().resizedImage, project.resizedImage) << "the resized still written was another one";
    EXPECT_FALSE(listed().unreadResized);
}

// Quitting leaves the editor on screen and cancels the export. Closing the
// window has already left the editor by then; leaving it again would store the
// project without the stills it let go of.
TEST(ProjectsEditor, QuittingStoresTheOpenEditorsProjectOnceAndCancelsTheExport) {
    for (const bool windowClosedFirst : {false, true}) {
        SCOPED_TRACE(windowClosedFirst ? "window closed first" : "editor on screen");
        ProjectsFixture f;
        DiskStore disk;
        ProjectData project = disk.media("a.jpg");
        project.originalImage = solidImage(8, 6);
        project.resizedImage = solidImage(4, 3);
        ASSERT_TRUE(disk.open()->saveProject(project));
        PState initial = f.state();
        initial.set(PState::projectsKey, {project});
        auto exporting = ExportState::video(
            ExportVideoInputs{}, f.defaults,
            std::make_shared<LutLoader>(LutLibraryEnvironment{Bundle(f.home.path()), nullptr, {}, Date::now}));
        std::stop_source render;
        exporting.lutLoader->currentExportTask = render;
        initial.set(PState::exportStateKey, exporting);
        initial.modify(PState::pathKey, [&](PState::Stack& stack) { stack.push(photoEditorOnScreen(f, project)); });
        auto store = storeWritingTo(f, std::move(initial), disk, /*exhaustive*/ true);
        const auto leaves = [&] {
            store.receive<pa::path>(fromPhotoEditor<image_action::projectSaved>,
                                    [&](PState& s) { s.set(PState::projectsKey, store.state().projects()); });
            store.receive<pa::path>(photoPanelLeft);
            store.receive<pa::sort>();
            // Stored, the list names the stills' files instead of holding them.
            store.receive<pa::stillsStored>();
        };
        if (windowClosedFirst) {
            store.send(toElement(store.state().path().ids().back(), image_action::onDisappear{}));
            leaves();
        }

        store.send(PAction{pa::willTerminate{}});
        store.receive<pa::exportAction>();
        if (!windowClosedFirst) {
            store.receive<pa::path>(fromPhotoEditor<image_action::onDisappear>);
            leaves();
        }
        store.finish();
        EXPECT_TRUE(render.stop_requested());
        EXPECT_TRUE(exporting.lutLoader->isCancelRequested);
        const auto stored = disk.storedAfterRelaunch(project.id);
        ASSERT_TRUE(stored);
        // Leaving the editor stamps the project with the time of the edit.
        EXPECT_EQ(stored->editDate, Date::fromSecondsSince1970(1'735'600'000));
        EXPECT_TRUE(stored->hasStills()) << "the stills are stored, to be read when an editor opens";
    }
}

// The photo editor's alert, or none when the top of the stack is not one.
const ImageReducer::State::Alert* photoEditorAlert(const PState& state) {
    if (state.path().empty()) return nullptr;
    const auto* photo = tw::get_if<ProjectsPath::imageFilterState>(&state.path().back());
    return photo ? &photo->state.alert() : nullptr;
}

// A store with no room: the edit stays where the person sees it, they are
// told once in the editor in their words, a try that fails again says nothing
// new, and the first try once there is room stores it for the next launch.
TEST(ProjectsEditor, AnEditTheFullStoreRefusesIsToldOnceAndStoredOnceThereIsRoom) {
    auto limits = std::make_shared<StoreLimits>();
    const auto before = projects_store::connectionSettings();
    projects_store::setConnectionSettings({limits, before.busyTimeout});
    ProjectsFixture f;
    DiskStore disk;
    const ProjectData project = disk.media("a.jpg");
    ASSERT_TRUE(disk.open()->saveProject(project));
    PState initial = f.state();
    initial.set(PState::projectsKey, {project});
    initial.modify(PState::pathKey, [&](PState::Stack& stack) { stack.push(photoEditorOnScreen(f, project)); });
    auto store = storeWritingTo(f, std::move(initial), disk);
    const StackElementID editor = store.state().path().ids().back();
    // Looks long enough that storing one needs pages a full store cannot give.
    const auto withLook = [&](char c) {
        ProjectData edited = project;
        edited.filterDataName = std::string(32 * 1024, c);
        return edited;
    };
    const auto tries = [&](const ProjectData& edited, std::optional<EditsStoreFailure> outcome) {
        store.send(toElement(editor, image_action::projectSaved{edited}));
        store.receive<pa::editsStoreChecked>([&](const pa::editsStoreChecked& c) { return c.value == outcome; });
        EXPECT_EQ(store.state().editsStoreFailure(), outcome);
        EXPECT_EQ(store.state().projects().front().filterDataName, edited.filterDataName) << "the edit stays";
    };

    limits->maxPageCount = 1;
    tries(withLook('p'), EditsStoreFailure::diskFull);
    store.receive<pa::path>(fromPhotoEditor<image_action::showError>);
    const auto* alert = photoEditorAlert(store.state());
    ASSERT_TRUE(alert && alert->isPresented());
    EXPECT_EQ((*alert)->title, "Your edits could not be saved: the disk is full");
    const auto told = alert->presentationId();
    EXPECT_EQ(disk.storedAfterRelaunch(project.id)->filterDataName, std::nullopt);

    tries(withLook('q'), EditsStoreFailure::diskFull);
    store.skipReceivedActions();
    EXPECT_EQ(photoEditorAlert(store.state())->presentationId(), told) << "told once";

    limits->maxPageCount = 0;
    tries(withLook('r'), std::nullopt);
    store.finish();
    projects_store::setConnectionSettings(before);
    EXPECT_EQ(disk.storedAfterRelaunch(project.id)->filterDataName, withLook('r').filterDataName);
}

} // namespace
} // namespace tw::test
