/*
 * Exercises ProjectsRepository against a real store file and a real documents folder, checking
 * after each operation both the records that remain and the media and still files on disk. Every
 * test builds its own StoreFixture, which makes projects together with their media, hands out
 * repositories, and lets the test read or insert records without going through the repository.
 * Failures show up in two ways: an operation returns an error when it fails as a whole, while an
 * item that fails inside a larger operation goes to the fixture's reporter and is read back with
 * errors(). Later tests swap in a read-only container or a blocked folder to make one step fail,
 * run threads against one repository, and follow previews that are listed without being decoded.
 */
#include "ProjectsStoreFixture.h"

#include <chrono>
#include <filesystem>
#include <limits>
#include <map>
#include <thread>

namespace tw {
namespace {

using test::StoreFixture;

// Dates count from one fixed base, so they are the same on each run and differ by exactly the
// given seconds: at(60) is one minute after at(0).
Date at(double seconds) { return Date::fromSecondsSince1970(1'700'000'000 + seconds); }

// Keeps the order of the projects, so comparing two results checks the sorting as well as the
// membership.
std::vector<UUID> idsOf(const std::vector<ProjectData>& projects) {
    std::vector<UUID> ids;
    for (const auto& p : projects) ids.push_back(p.id);
    return ids;
}

TEST(ProjectsRepository, EmptyStoreListsNothing) {
    StoreFixture store;
    const auto listed = store.repository().fetchProjects();
    ASSERT_TRUE(listed.has_value());
    EXPECT_TRUE(listed->empty());
}

TEST(ProjectsRepository, ListsNewestCreatedFirstWhateverTheSaveOrder) {
    // The third order is the telling one. A list in insertion order would pass with {2, 1, 0} and
    // a reversed one with {0, 1, 2}, but {1, 2, 0} defeats both, leaving the creation date as the
    // sort key.
    const std::vector<std::vector<int>> saveOrders = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}};
    for (const auto& order : saveOrders) {
        StoreFixture store;
        const auto repository = store.repository();
        std::vector<ProjectData> projects;
        // Creation dates are 0, 60 and 120 seconds after the base, so project 2 is the newest and
        // must come first.
        for (int i = 0; i < 3; ++i) projects.push_back(store.photo("p" + std::to_string(i) + ".jpg", at(i * 60)));
        for (int i : order) ASSERT_TRUE(repository.saveProject(projects[i]).has_value());
        const auto listed = repository.fetchProjects();
        ASSERT_TRUE(listed.has_value());
        EXPECT_EQ(idsOf(*listed), (std::vector{projects[2].id, projects[1].id, projects[0].id}));
    }
}

TEST(ProjectsRepository, SavingTheSameIdAgainChangesItsRecordOnly) {
    StoreFixture store;
    const auto repository = store.repository();
    ProjectData project = store.video();
    ASSERT_TRUE(repository.saveProject(project).has_value());
    project.filterDataName = "Fuji";
    // The new creation date is sent along on purpose: the record must take the filter and the edit
    // date from this save, yet ignore this one field.
    project.creationDate = at(999);
    project.editDate = at(1000);
    ASSERT_TRUE(repository.saveProject(project).has_value());

    const auto records = store.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].filterName, "Fuji");
    EXPECT_EQ(records[0].editDate, at(1000));
    EXPECT_EQ(records[0].createdAt, test::kCreated) << "an update keeps the creation date";
}

TEST(ProjectsRepository, BatchEditsUpdateExistingRecordsOnly) {
    StoreFixture store;
    const auto repository = store.repository();
    // An empty batch is a success, not an error, so callers need no check of their own.
    EXPECT_TRUE(repository.saveBatchEdits({}).has_value());

    ProjectData a = store.photo("a.jpg"), b = store.photo("b.jpg"), unsaved = store.photo("c.jpg");
    ASSERT_TRUE(repository.saveProject(a).has_value());
    ASSERT_TRUE(repository.saveProject(b).has_value());
    for (ProjectData* p : {&a, &b, &unsaved}) p->filterDataName = "Batch";
    // Taken after the loop, so it shares a's id but carries a different filter. It stands last in
    // the batch, which makes the result depend on items being applied in order.
    ProjectData later = a;
    later.filterDataName = "Later";
    ASSERT_TRUE(repository.saveBatchEdits({a, b, unsaved, later}).has_value());

    EXPECT_EQ(store.records().size(), 2u) << "a project without a record is not inserted";
    EXPECT_EQ(store.record(a.id)->filterName, "Later") << "the later project of the same id wins";
    EXPECT_EQ(store.record(b.id)->filterName, "Batch");
}

// The mapper writes a look field by field; a failure half-way (here the
// curves, after the look's name) must not store the fields already written.
TEST(ProjectsRepository, BatchItemThatFailsKeepsItsWholeOldLookAndTheOthersSave) {
    StoreFixture store;
    const auto repository = store.repository();
    ProjectData good = store.photo("a.jpg"), bad = store.photo("b.jpg");
    ASSERT_TRUE(repository.saveProject(good).has_value());
    ASSERT_TRUE(repository.saveProject(bad).has_value());
    // A copy of the whole record, taken before the batch, so the comparison below covers all its
    // fields and not just the filter name.
    const ProjectDataModel badBefore = *store.record(bad.id);

    good.filterDataName = "New";
    bad.filterDataName = "New";
    // JSON has no way to write infinity, so encoding the curves fails for this item, after its new
    // filter name has already been mapped.
    bad.curves[CurveChannel::red][0].y = std::numeric_limits<double>::infinity();
    // The batch still returns success. One bad item is visible only through the reporter, which is
    // why the errors are checked further down.
    ASSERT_TRUE(repository.saveBatchEdits({good, bad}).has_value());

    EXPECT_EQ(store.record(good.id)->filterName, "New");
    EXPECT_EQ(*store.record(bad.id), badBefore);
    // Exactly one report is expected, naming the operation and the project, so the failed item can
    // be traced although the caller saw no error.
    const auto errors = store.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["userInfo"]["operation"], "batch_save_edits_item");
    EXPECT_EQ(errors[0]["userInfo"]["projectID"], bad.id.uuidString());
    EXPECT_EQ(errors[0]["domain"], "JsonError");
}

TEST(ProjectsRepository, UnreadableRecordIsSkippedAndReportedByName) {
    StoreFixture store;
    const auto repository = store.repository();
    const ProjectData readable = store.photo();
    ASSERT_TRUE(repository.saveProject(readable).has_value());
    // Both bad records start as copies of a valid one and are spoiled in a single place: one has
    // no media name, the other has curves that stop after an opening brace. Fresh ids keep them
    // apart from the readable record.
    ProjectDataModel noMedia = *store.record(readable.id);
    noMedia.id = UUID::random();
    noMedia.imageURL.reset();
    ProjectDataModel badCurves = *store.record(readable.id);
    badCurves.id = UUID::random();
    badCurves.curvesData = Bytes{'{'};
    // Inserted directly, because the damage has to be in the stored record itself rather than come
    // from a project being saved.
    store.insertRecord(noMedia);
    store.insertRecord(badCurves);

    const auto listed = repository.fetchProjects();
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(idsOf(*listed), std::vector{readable.id});
    // Read before fetchListing runs, so the count of two belongs to fetchProjects alone.
    const auto errors = store.errors();
    ASSERT_EQ(errors.size(), 2u);
    // A set makes the order of the reports irrelevant. It also catches one record being reported
    // twice, since two equal ids would leave a single entry.
    std::set<std::string> named;
    for (const auto& e : errors) {
        EXPECT_EQ(e["userInfo"]["operation"], "fetch_projects_item");
        named.insert(e["userInfo"]["projectID"].get<std::string>());
    }
    EXPECT_EQ(named, (std::set{noMedia.id.uuidString(), badCurves.id.uuidString()}));
    EXPECT_EQ(store.records().size(), 3u) << "the unreadable records stay stored";
    // The same records seen through fetchListing: the skipped ids come back in the result itself,
    // beside the readable projects.
    const auto listing = repository.fetchListing(false);
    ASSERT_TRUE(listing.has_value());
    EXPECT_EQ(idsOf(listing->projects), std::vector{readable.id});
    EXPECT_EQ(std::set(listing->unreadableIDs.begin(), listing->unreadableIDs.end()),
              (std::set{noMedia.id, badCurves.id}));
}

TEST(ProjectsRepository, StoresAPreviewOnlyForAKnownProject) {
    StoreFixture store;
    const auto repository = store.repository();
    const Bytes jpeg{0xFF, 0xD8, 0xFF, 0xD9};
    const UUID unknown = UUID::random();
    // A preview for an id without a record is dropped quietly: the call succeeds, but no file is
    // written and no record is created.
    ASSERT_TRUE(repository.storePreviewData(jpeg, unknown).has_value());
    EXPECT_FALSE(store.exists(ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::preview, unknown)));
    EXPECT_TRUE(store.records().empty());

    const ProjectData project = store.photo();
    ASSERT_TRUE(repository.saveProject(project).has_value());
    ASSERT_TRUE(repository.storePreviewData(jpeg, project.id).has_value());
    const std::string name = ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::preview, project.id);
    EXPECT_EQ(readFile(store.documents / name).value(), jpeg) << "the bytes are written as they are";
    // Storing a preview sets the file's name in the record but is not an edit, so the edit date
    // stays that of the saved project.
    const auto record = store.record(project.id);
    EXPECT_EQ(record->previewImageURL, name);
    EXPECT_EQ(record->editDate, project.editDate);
}

TEST(ProjectsRepository, DeletingKeepsMediaAnotherProjectStillNames) {
    // One combination of media kind and sharing. When shared is true, the second project is a copy
    // that names the same media file; otherwise it has media of its own.
    struct Case {
        const char* label;
        bool isVideo;
        bool shared;
    };
    for (const Case c : {Case{"shared video", true, true}, Case{"own video", true, false},
                         Case{"shared photo", false, true}, Case{"own photo", false, false}}) {
        StoreFixture store;
        const auto repository = store.repository();
        ProjectData first = c.isVideo ? store.video("media.mov") : store.photo("media.jpg");
        // All three stills are set, so the save writes a file of each kind and the delete has each
        // of them to remove.
        first.previewImage = first.originalImage = first.resizedImage = test::gradientImage();
        ProjectData other = c.shared ? first.makeCopy() : (c.isVideo ? store.video("other.mov") : store.photo("x.jpg"));
        // The second project carries no stills in memory, so the still files checked below are
        // those of the first project alone.
        other.previewImage.reset();
        other.originalImage.reset();
        other.resizedImage.reset();
        ASSERT_TRUE(repository.saveProject(first).has_value());
        ASSERT_TRUE(repository.saveProject(other).has_value());
        const std::string media = first.type.url().filename().string();

        ASSERT_TRUE(repository.deleteProject(first).has_value()) << c.label;
        // Media goes only when no other record names it: after the first delete a shared media.mov
        // is still there, while an unshared one is gone. Stills are named after the project's id,
        // so they go in both cases.
        EXPECT_EQ(store.exists(media), c.shared) << c.label;
        for (auto kind : {ProjectMediaStorage::ImageKind::preview, ProjectMediaStorage::ImageKind::original,
                          ProjectMediaStorage::ImageKind::resized})
            EXPECT_FALSE(store.exists(ProjectMediaStorage::fileName(kind, first.id))) << c.label;
        EXPECT_EQ(store.records().size(), 1u) << c.label;

        // This delete matters for the shared cases, where the file has survived until now. In the
        // others the media already went with the first project, and the check merely confirms it.
        ASSERT_TRUE(repository.deleteProject(other).has_value()) << c.label;
        EXPECT_FALSE(store.exists(media)) << c.label << ": the last project naming it takes it along";
        EXPECT_TRUE(store.errors().empty()) << c.label;
    }
}

TEST(ProjectsRepository, DeletingAnUnknownProjectDoesNothing) {
    StoreFixture store;
    const ProjectData project = store.photo();
    ASSERT_TRUE(store.repository().deleteProject(project).has_value());
    // Without a record the delete has nothing to act on, so even the media file the project names
    // stays where it is.
    EXPECT_TRUE(store.exists("photo.jpg"));
}

// A removal that is not committed must leave the project whole: its files go
// only after the save.
TEST(ProjectsRepository, FailedDeletionLeavesEveryFile) {
    StoreFixture store;
    ProjectData project = store.video();
    project.previewImage = test::gradientImage();
    ASSERT_TRUE(store.repository().saveProject(project).has_value());

    // A second container on the same store file that refuses to commit. It is opened after the
    // normal save, so the project is really stored and the deletion gets as far as its own save.
    ModelConfiguration readOnly = ModelConfiguration::atPath(store.storeFile);
    readOnly.allowsSave = false;
    auto container = ModelContainer::open(projects_store::schema(), readOnly);
    ASSERT_TRUE(container.has_value());
    const auto deleted = store.repositoryOn(std::move(*container)).deleteProject(project);
    ASSERT_FALSE(deleted.has_value());
    // The error type shows that the store refused the commit, as opposed to a file that could not
    // be removed.
    EXPECT_NE(deleted.error().as<ModelStoreError>(), nullptr);
    EXPECT_TRUE(store.exists("clip.mov"));
    EXPECT_TRUE(store.exists(ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::preview, project.id)));
    EXPECT_EQ(store.records().size(), 1u);
}

TEST(ProjectsRepository, FileThatCannotBeRemovedIsReportedAndTheRestStillGo) {
    StoreFixture store;
    ProjectData project = store.photo();
    ASSERT_TRUE(store.repository().saveProject(project).has_value());
    // A copy of the stored record that keeps the project's id, so the delete below works with the
    // file names set here.
    ProjectDataModel model = *store.record(project.id);
    // A non-empty folder where a still should be: removing it fails without
    // any special rights.
    model.previewImageURL = "preview_blocked.jpg";
    test::writeTextFile(store.documents / "preview_blocked.jpg" / "inside", "x");
    // No such file exists. It is absent from the errors expected below, so a still that is already
    // gone counts as removed.
    model.originalImageURL = "gone.jpg";
    // A name with a folder part must be refused before anything is removed. A real file is put
    // outside the documents folder so that following the name would be noticed.
    model.resizedImageURL = "../outside.jpg";
    test::writeTextFile(store.root / "outside.jpg", "x");
    store.insertRecord(model);

    // File trouble does not fail the delete: the record and the media are gone, and the two names
    // that could not be handled are only reported.
    ASSERT_TRUE(store.repository().deleteProject(project).has_value());
    EXPECT_FALSE(store.exists("photo.jpg"));
    EXPECT_TRUE(std::filesystem::exists(store.root / "outside.jpg"));
    EXPECT_TRUE(store.records().empty());
    const auto errors = store.errors();
    ASSERT_EQ(errors.size(), 2u) << "the blocked still and the name that is not bare, once each";
    EXPECT_EQ(errors[0]["domain"], "FileError");
    EXPECT_NE(errors[0]["message"].get<std::string>().find("preview_blocked.jpg"), std::string::npos);
    EXPECT_EQ(errors[1]["code"], static_cast<int>(FileErrorCode::invalidFileName));
}

TEST(ProjectsRepository, SaveThatFailsLeavesTheStoreAsItWas) {
    StoreFixture store;
    ProjectData project = store.photo();
    ASSERT_TRUE(store.repository().saveProject(project).has_value());
    const ProjectDataModel before = *store.record(project.id);

    // A plain file stands where a parent folder would have to be, so nothing can be created below
    // it and writing a still there fails.
    test::writeTextFile(store.root / "file", "x");
    const auto folder = store.root / "file" / "Documents";
    // Uses the real container but maps into the blocked folder, so the failure comes from the
    // files and not from the store. It holds a pointer to the fixture's reporter, so the fixture
    // must outlive it.
    const ProjectsRepository blocked(store.container(), [folder] { return ProjectDataModelMapper(folder); }, folder,
                                     {true, &store.reporter});
    project.filterDataName = "Changed";
    // Gives the save a still to write, which is the step that fails.
    project.previewImage = test::gradientImage();
    const auto saved = blocked.saveProject(project);
    ASSERT_FALSE(saved.has_value());
    EXPECT_NE(saved.error().as<FileError>(), nullptr);
    // Comparing the whole record proves that the changed filter name was not stored either,
    // although nothing is wrong with that field.
    EXPECT_EQ(*store.record(project.id), before);
}

// The store refuses the save's commit (here it allows no saving; a full disk
// refuses the same way). A project it never took leaves none of the stills
// its mapping wrote; a project it already holds keeps the ones it names.
TEST(ProjectsRepository, ACommitTheStoreRefusesLeavesNoStillOfANewProject) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "already stored" : "new");
        StoreFixture store;
        ProjectData project = store.photo();
        project.previewImage = test::gradientImage();
        project.originalImage = test::gradientImage();
        if (stored) {
            ASSERT_TRUE(store.repository().saveProject(project).has_value());
        }
        (void)store.container(); // the store file, made as a launch makes it
        // Opened only once the store file exists, since this container cannot save anything
        // itself.
        ModelConfiguration readOnly = ModelConfiguration::atPath(store.storeFile);
        readOnly.allowsSave = false;
        auto container = ModelContainer::open(projects_store::schema(), readOnly);
        ASSERT_TRUE(container.has_value());
        project.filterDataName = "Changed";
        const auto saved = store.repositoryOn(std::move(*container)).saveProject(project);
        ASSERT_FALSE(saved.has_value());
        EXPECT_NE(saved.error().as<ModelStoreError>(), nullptr);
        using Kind = ProjectMediaStorage::ImageKind;
        // The expected state equals the flag: with a new project both stills must be gone again,
        // and with a stored one both must remain, because its record still names them.
        for (const Kind kind : {Kind::preview, Kind::original})
            EXPECT_EQ(store.exists(ProjectMediaStorage::fileName(kind, project.id)), stored);
        EXPECT_TRUE(store.exists("photo.jpg")) << "the media is the importer's to remove";
        EXPECT_EQ(store.records().size(), stored ? 1u : 0u);
    }
}

// One repository, several threads, one store file: each operation has its own
// context, and writers wait their turn instead of failing.
TEST(ProjectsRepository, OperationsRunTogetherOnOneStore) {
    StoreFixture store;
    const auto repository = store.repository();
    constexpr int kThreads = 4, kEach = 5;
    std::vector<std::vector<ProjectData>> work(kThreads);
    // All projects are made on the main thread before any worker starts, so the threads share the
    // repository but never use the fixture.
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i)
            work[t].push_back(store.photo("t" + std::to_string(t) + "_" + std::to_string(i) + ".jpg"));
    // One counter per thread. Each worker touches only its own element, so no lock is needed.
    std::vector<int> failures(kThreads, 0);
    {
        // The jthreads join when this vector is destroyed at the end of the block, so the counters
        // are read only after all workers are done.
        std::vector<std::jthread> threads;
        // The index is captured by value because the loop goes on changing it while the threads
        // run; work and failures outlive the threads and are captured by reference.
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (const auto& project : work[t]) {
                    // Adds one for a failed call and nothing for a successful one, leaving the
                    // assertions to the main thread.
                    failures[t] += !repository.saveProject(project).has_value();
                    failures[t] += !repository.fetchProjects().has_value();
                }
            });
    }
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    // Four threads with five projects each must leave 20 records, so no save was lost to another
    // writer.
    EXPECT_EQ(store.records().size(), std::size_t{kThreads * kEach});
}

// A delete wins over a save of the same project that comes after it: an
// editor's save still on its way, or a first save that has not landed yet.
// Neither brings the record back nor leaves a still of it on disk.
TEST(ProjectsRepository, ASaveAfterTheDeleteDoesNotBringTheProjectBack) {
    const auto stillNames = [](const UUID& id) {
        std::vector<std::string> names;
        for (auto kind : {ProjectMediaStorage::ImageKind::preview, ProjectMediaStorage::ImageKind::original,
                          ProjectMediaStorage::ImageKind::resized})
            names.push_back(ProjectMediaStorage::fileName(kind, id));
        return names;
    };
    // In the second pass the delete finds no record at all, yet it must still hold off the saves
    // that follow it.
    for (const bool savedBefore : {true, false}) {
        SCOPED_TRACE(savedBefore ? "a stored project" : "a project not stored yet");
        StoreFixture store;
        const auto repository = store.repository();
        ProjectData project = store.photo();
        project.previewImage = project.originalImage = project.resizedImage = test::gradientImage();
        if (savedBefore) {
            ASSERT_TRUE(repository.saveProject(project).has_value());
        }
        ASSERT_TRUE(repository.deleteProject(project).has_value());

        project.filterDataName = "Fuji";
        // The late save and the late preview both report success while storing nothing, so a
        // caller that lost the race has no error to show.
        EXPECT_TRUE(repository.saveProject(project).has_value()) << "a save of a deleted project is no failure";
        EXPECT_TRUE(repository.storePreviewData(Bytes{0xFF, 0xD8, 0xFF, 0xD9}, project.id).has_value());
        EXPECT_TRUE(store.records().empty());
        EXPECT_TRUE(repository.fetchProjects()->empty());
        for (const auto& name : stillNames(project.id)) {
            EXPECT_FALSE(store.exists(name)) << name;
        }
        EXPECT_TRUE(store.errors().empty());
    }
}

// Saves and a delete of one project racing each other: whatever the order
// they land in, the project ends deleted, with no still left behind.
TEST(ProjectsRepository, ADeleteRacingSavesOfTheSameProjectWins) {
    StoreFixture store;
    const auto repository = store.repository();
    // How the threads interleave differs from run to run, so the race is repeated, each time with
    // a new project that no earlier delete has touched.
    for (int round = 0; round < 20; ++round) {
        ProjectData project = store.photo("p" + std::to_string(round) + ".jpg");
        project.previewImage = test::gradientImage();
        ASSERT_TRUE(repository.saveProject(project).has_value());
        {
            // Both threads only read the project, so sharing it by reference needs no lock. The
            // saver joins at the end of the block, so the checks below see the state after its
            // last save.
            std::jthread saver([&] {
                for (int i = 0; i < 8; ++i) (void)repository.saveProject(project);
            });
            // Only a hint that lets the saver start first. The order is not fixed by it, and the
            // checks hold for any order.
            std::this_thread::yield();
            ASSERT_TRUE(repository.deleteProject(project).has_value());
        }
        EXPECT_FALSE(store.record(project.id).has_value()) << "round " << round;
        EXPECT_FALSE(store.exists(ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::preview, project.id)))
            << "round " << round;
    }
}

// A list fetched with its previews unread names each preview's file, which
// reads at list size; saving such a project keeps its preview, and a copy of
// it gets a file of its own with the same picture.
TEST(ProjectsRepository, AnUnreadPreviewIsReadOnDemandAndKeptBySaves) {
    StoreFixture store;
    const auto repository = store.repository();
    ProjectData project = store.photo();
    PixelBuffer wide(1600, 900);
    // Each pixel has four floats; every fourth one, the alpha, is set to 1 and the colours to
    // 0.25, giving an opaque grey picture.
    for (std::size_t i = 0; i < wide.rgba.size(); ++i) wide.rgba[i] = (i % 4 == 3) ? 1.0f : 0.25f;
    project.previewImage = std::make_shared<const PixelBuffer>(std::move(wide));
    ASSERT_TRUE(repository.saveProject(project).has_value());
    const std::string own = ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::preview, project.id);

    const auto listed = repository.fetchProjectsLeavingPreviewsUnread();
    ASSERT_TRUE(listed && listed->size() == 1);
    ProjectData unread = listed->front();
    EXPECT_EQ(unread.previewImage, nullptr);
    ASSERT_EQ(unread.unreadPreview, store.documents / own);
    const SharedImage read = readListPreview(*unread.unreadPreview);
    ASSERT_NE(read, nullptr);
    // 1600 by 900 is scaled to a quarter on both sides, 400 by 225, so the proportions are kept.
    EXPECT_EQ(read->width, 400);
    EXPECT_EQ(read->height, 225);

    // The project now has no preview in memory, only the path of its file. A save must not take
    // the null image for a removed preview and drop the name or the file.
    unread.filterDataName = "Fuji";
    ASSERT_TRUE(repository.saveProject(unread).has_value());
    EXPECT_EQ(store.record(project.id)->previewImageURL, own);
    EXPECT_NE(readListPreview(store.documents / own), nullptr) << "the save dropped the unread preview";

    // The copy has a new id and so a preview name of its own. Its file must hold the same bytes,
    // taken from the original's file, since no decoded picture is at hand.
    const ProjectData copy = unread.makeCopy();
    ASSERT_TRUE(repository.saveProject(copy).has_value());
    const std::string copied = ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::preview, copy.id);
    EXPECT_EQ(store.record(copy.id)->previewImageURL, copied);
    EXPECT_EQ(readFile(store.documents / copied).value(), readFile(store.documents / own).value());

    // Without a stored preview there is nothing to read.
    ProjectData bare = store.photo("bare.jpg");
    ASSERT_TRUE(repository.saveProject(bare).has_value());
    const auto relisted = repository.fetchProjectsLeavingPreviewsUnread();
    ASSERT_TRUE(relisted.has_value());
    // Only the project without a preview is checked here; the other two listed ones do have a file
    // to read.
    for (const auto& p : *relisted) {
        if (p.id == bare.id) {
            EXPECT_FALSE(p.unreadPreview.has_value());
        }
    }
}

// Screens compare stills by object: the preview a screen reads from a listed
// project's file is the same picture while one is held, and a new one once
// the file is written again.
TEST(ProjectsRepository, AListedPreviewReadTwiceIsOnePictureUntilItsFileChanges) {
    StoreFixture store;
    const auto repository = store.repository();
    ProjectData project = store.photo();
    project.previewImage = std::make_shared<const PixelBuffer>(PixelBuffer(800, 600));
    ASSERT_TRUE(repository.saveProject(project).has_value());
    const auto listed = repository.fetchProjectsLeavingPreviewsUnread();
    ASSERT_TRUE(listed && listed->size() == 1);
    const ProjectData& unread = listed->front();

    // Holding this pointer matters: the second call is expected to return the same object only
    // while someone still keeps the picture.
    const SharedImage first = listPreview(unread);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 400);
    EXPECT_EQ(listPreview(unread), first);

    // Moves the modification time without touching the contents, so the time alone must make the
    // next read produce a new object. Five seconds is a clear step even where file times are
    // coarse.
    std::filesystem::last_write_time(*unread.unreadPreview,
                                     std::filesystem::last_write_time(*unread.unreadPreview) + std::chrono::seconds(5));
    EXPECT_NE(listPreview(unread), first) << "a rewritten file is read again";

    // This project has both an image in memory and a path to a file whose time has just changed;
    // the image in memory wins and the file is not consulted.
    ProjectData held = unread;
    held.previewImage = first;
    EXPECT_EQ(listPreview(held), first) << "a preview in memory is the one shown";
    // With no image in memory and no file at the path the result is null, so callers must be ready
    // for it.
    ProjectData none = unread;
    none.unreadPreview = store.documents / "preview_missing.jpg";
    EXPECT_EQ(listPreview(none), nullptr);
}

// A launch decodes no still; saving every listed project back, and sweeping
// after, leaves each still file as it was, older than the sweep spares.
TEST(ProjectsRepository, ALibrarySavedBackAfterALaunchKeepsEveryStillFile) {
    StoreFixture store;
    const auto repository = store.repository();
    // Maps each still's path to its bytes after the first save, for comparison once the library
    // has been saved back and swept.
    std::map<std::filesystem::path, Bytes> stills;
    for (ProjectData project : {store.photo(), store.video()}) {
        project.previewImage = test::gradientImage();
        project.originalImage = test::gradientImage();
        project.resizedImage = test::gradientImage(0.5f);
        ASSERT_TRUE(repository.saveProject(project).has_value());
        for (auto kind : {ProjectMediaStorage::ImageKind::original, ProjectMediaStorage::ImageKind::resized}) {
            const auto file = store.documents / ProjectMediaStorage::fileName(kind, project.id);
            // Dated back an hour after the save has written the file, so its age no longer shields
            // it from the sweep and only a record naming it can.
            std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
            stills[file] = readFile(file).value();
        }
    }

    const auto listed = repository.fetchProjects();
    ASSERT_TRUE(listed && listed->size() == 2);
    for (ProjectData project : *listed) {
        // Listed projects come without these two images. The save that follows must read that as
        // not loaded, not as removed.
        EXPECT_FALSE(project.originalImage || project.resizedImage);
        project.filterDataName = "Fuji";
        ASSERT_TRUE(repository.saveProject(project).has_value());
    }
    // Runs after the saves on purpose: had one of them dropped a still's name from its record, the
    // file would now be an orphan and the sweep would take it.
    repository.cleanUpOrphanedFiles();
    for (const auto& [file, bytes] : stills) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_EQ(readFile(file).value(), bytes) << file;
    }
}

} // namespace
} // namespace tw
