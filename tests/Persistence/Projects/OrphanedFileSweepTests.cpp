/*
 * Tests the removal of media files that no project record names, first as a plain decision on
 * name, reference and age, then through cleanUpOrphanedFiles on real folders. The folder tests
 * plant files, set their dates back an hour so that age does not protect them, run the clean-up
 * and look at what is left. Some of them block the whole sweep instead, with an unreadable record,
 * a new store, a folder of the user's or a failed fetch. There a planted orphan that would
 * otherwise go has to survive.
 */
#include "ProjectsStoreFixture.h"

#include "Persistence/Projects/OrphanedFileSweep.h"
#include "Persistence/Projects/ProjectsRepositoryKey.h"

#include "Support/ScopedEnvironment.h"
#include "Support/TestHome.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using test::StoreFixture;

// Left by an earlier run: an imported clip and a still no record names.
const std::string kOrphan = "0B6F1C9A-5D2E-4A7B-9C3D-1E2F3A4B5C6D.mov";
// Its id differs from the clip's in the last digit, E for D, so the two are separate orphans.
const std::string kOrphanStill = "preview_0B6F1C9A-5D2E-4A7B-9C3D-1E2F3A4B5C6E.jpg";

// Only names this program gives its own files go: the folder may be a link to
// one where the user keeps photos and clips of their own.
TEST(OrphanedFileSweep, DecidesByNameReferenceAndAge) {
    struct Case {
        const char* name;
        std::optional<std::chrono::seconds> age; // none: no modification date
        bool removed;
    };
    // The names that go are a full UUID with a media extension in either case, the same with a
    // copy number such as " 2", a UUID behind one of three prefixes, and filtered_video_ followed
    // by a number. Many that stay miss by little: a last group of 11 digits instead of 12, " copy"
    // where a number could stand, or .bak after the extension. A missing date does not protect a
    // file: the .heic without one goes, while scan.tiff stays because of its name.
    const Case cases[] = {
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301.mov", 3600s, true},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301.heic", std::nullopt, true},
        {"3f2504e0-4f89-11d3-9a0c-0305e82c3301.MP4", 3600s, true},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301 2.jpg", 3600s, true},
        {"preview_3F2504E0-4F89-11D3-9A0C-0305E82C3301.jpg", 3600s, true},
        {"original_3F2504E0-4F89-11D3-9A0C-0305E82C3301.jpg", 3600s, true},
        {"resized_3F2504E0-4F89-11D3-9A0C-0305E82C3301.jpg", 3600s, true},
        {"filtered_video_1767225600.123456.mov", 3600s, true},
        {"filtered_video_1767225600.mov", 3600s, true},
        {"holiday.jpg", 3600s, false},
        {"family.MP4", 3600s, false},
        {"IMG_0001.MOV", 3600s, false},
        {"scan.tiff", std::nullopt, false},
        {"preview_holiday.jpg", 3600s, false},
        {"filtered_video_final.mov", 3600s, false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301.mov.bak", 3600s, false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301 copy.mov", 3600s, false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C330.mov", 3600s, false},
        {".3F2504E0-4F89-11D3-9A0C-0305E82C3301.partial", 3600s, false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3302.mov", 3600s, false}, // referenced
        {"preset_thumb_3F2504E0-4F89-11D3-9A0C-0305E82C3301.jpg", 3600s, false},
        {"preview_3F2504E0-4F89-11D3-9A0C-0305E82C3301.jpg", 599s, false},
        {"3F2504E0-4F89-11D3-9A0C-0305E82C3301.mov", -3600s, false},
        {"notes.txt", 3600s, false},
    };
    OrphanedFileSweep sweep;
    // This clip has the same form and age as the ...3301.mov in the first row, which goes, so the
    // reference alone keeps it.
    sweep.referencedNames = {"3F2504E0-4F89-11D3-9A0C-0305E82C3302.mov"};
    for (const Case& c : cases) {
        // Dates are counted back from the sweep's own now, so the ages are exact however long the
        // test takes. An age of 599s lands one second short of ten minutes and is too young;
        // -3600s gives a date an hour in the future, and that file stays too.
        const auto modified = c.age ? std::optional(sweep.now - *c.age) : std::nullopt;
        EXPECT_EQ(sweep.removes(c.name, modified), c.removed) << c.name;
    }
}

// Documents a link to the user's own folder: their files outlive the sweep,
// the program's orphans beside them do not.
TEST(OrphanedFileSweep, SparesTheUsersFilesInALinkedFolder) {
    StoreFixture store;
    test::TemporaryDirectory users("tintwell-users-pictures");
    // The fixture's folder has to go first, because a link cannot be created where something
    // already exists.
    std::filesystem::remove_all(store.documents);
    std::filesystem::create_directory_symlink(users.path(), store.documents);
    const auto repository = store.repository();
    // Named in the program's own pattern, so its name would let it be swept; the saved record is
    // what protects it.
    ProjectData project = store.photo(UUID::random().uuidString() + ".jpg");
    ASSERT_TRUE(repository.saveProject(project).has_value());
    const std::string orphan = UUID::random().uuidString() + ".mov";
    const std::string orphanStill = ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::preview, UUID::random());
    for (const std::string& name : {std::string("holiday.jpg"), std::string("family.MP4"), orphan, orphanStill})
        test::writeTextFile(users / name, "x");
    // Makes the project's photo and the user's files as old as the orphans, so that age spares
    // none of them.
    for (const auto& entry : std::filesystem::directory_iterator(users.path())) test::setAge(entry.path(), 3600s);

    repository.cleanUpOrphanedFiles();
    EXPECT_TRUE(std::filesystem::exists(users / "holiday.jpg"));
    EXPECT_TRUE(std::filesystem::exists(users / "family.MP4"));
    EXPECT_TRUE(std::filesystem::exists(project.type.url()));
    EXPECT_FALSE(std::filesystem::exists(users / orphan));
    EXPECT_FALSE(std::filesystem::exists(users / orphanStill));
}

TEST(OrphanedFileSweep, RepositoryRemovesOldUnreferencedMediaOnly) {
    StoreFixture store;
    const auto repository = store.repository();
    ProjectData project = store.video("kept.mov");
    project.previewImage = test::gradientImage();
    ASSERT_TRUE(repository.saveProject(project).has_value());
    // The preview carries a prefix and a UUID just as the orphaned still does. Only the saved
    // project tells them apart.
    const std::string preview = ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::preview, project.id);
    // Has a name that may be swept and no record. The ageing loop below passes it over, so being
    // new is all that keeps it.
    const std::string young = UUID::random().uuidString() + ".mp4";
    for (const std::string& name : {kOrphan, kOrphanStill, std::string("notes.txt"), young,
                                    std::string("preset_thumb_1.jpg")})
        store.mediaFile(name);
    // A directory with a clip's extension, which has to be among the survivors.
    std::filesystem::create_directories(store.documents / "Imported.mov");
    // Runs after everything has been written, since writing a file renews its date.
    for (const auto& entry : std::filesystem::directory_iterator(store.documents))
        if (entry.path().filename() != young) test::setAge(entry.path(), 3600s);

    repository.cleanUpOrphanedFiles();
    EXPECT_FALSE(store.exists(kOrphan));
    EXPECT_FALSE(store.exists(kOrphanStill));
    for (const std::string& name : {std::string("kept.mov"), preview, std::string("notes.txt"),
                                   young, std::string("preset_thumb_1.jpg"),
                                   std::string("Imported.mov")})
        EXPECT_TRUE(store.exists(name)) << name;
    EXPECT_TRUE(store.errors().empty());
}

// Files only the unreadable record, or a store lost before this new one,
// names would look like orphans.
TEST(OrphanedFileSweep, NoSweepAtALaunchWithAnUnreadableRecordOrANewStore) {
    // Each pass plants an orphan that is old enough to go and sets up one reason to hold the sweep
    // back, so a failure points to that reason.
    for (const bool unreadable : {true, false}) {
        SCOPED_TRACE(unreadable ? "an unreadable record" : "a store new at this launch");
        StoreFixture store;
        const ProjectData project = store.photo("kept.jpg");
        store.mediaFile(kOrphan);
        test::setAge(store.documents / kOrphan, 3600s);
        ASSERT_TRUE(store.repository().saveProject(project).has_value());
        if (unreadable) {
            // Copies the good record under a new id, so the store holds one readable record and
            // one with a broken document.
            ProjectDataModel damaged = *store.record(project.id);
            damaged.id = UUID::random();
            damaged.hslData = Bytes{'['};
            store.insertRecord(damaged);
        }
        const auto folder = store.documents;
        // The flag is the reverse of unreadable. In the first pass the store counts as an old one
        // and only the damaged record can stop the sweep; in the second all records are readable
        // and only the flag can.
        const ProjectsRepository repository(store.container(), [folder] { return ProjectDataModelMapper(folder); },
                                            folder, {true, &store.reporter, /*isNewStore*/ !unreadable, {}});
        repository.cleanUpOrphanedFiles();
        EXPECT_TRUE(store.exists(kOrphan));
    }
}

TEST(OrphanedFileSweep, NeverRunsOnTheUsersOwnFolders) {
    test::TemporaryDirectory home("tintwell-user-home");
    // Points HOME at a temporary directory, whose Documents then plays the part of the user's own
    // folder.
    const test::ScopedEnvironment homeVariable("HOME", home.path().string());
    test::writeTextFile(home / "Documents" / kOrphan, "precious");
    test::writeTextFile(home / kOrphanStill, "precious");
    test::setAge(home / "Documents" / kOrphan, 3600s);
    test::setAge(home / kOrphanStill, 3600s);

    CrashReporter reporter;
    // The third path reaches the same Documents by way of "..", so comparing the paths as plain
    // text would not recognise it.
    for (const auto& folder : {home / "Documents", home.path(), home / "Documents" / ".." / "Documents"}) {
        // Opened anew for each folder, because the repository takes the container over. It holds
        // no projects, so no reference protects the planted files.
        auto container = ModelContainer::open(projects_store::schema(), ModelConfiguration::inMemory());
        ASSERT_TRUE(container.has_value());
        const ProjectsRepository repository(std::move(*container), [folder] { return ProjectDataModelMapper(folder); },
                                            folder, {true, &reporter});
        repository.cleanUpOrphanedFiles();
    }
    EXPECT_TRUE(std::filesystem::exists(home / "Documents" / kOrphan));
    EXPECT_TRUE(std::filesystem::exists(home / kOrphanStill));
}

TEST(OrphanedFileSweep, LiveRepositorySweepsTheAppsOwnDocuments) {
    test::TemporaryDirectory home("tintwell-user-home");
    const test::ScopedEnvironment homeVariable("HOME", home.path().string());
    test::writeTextFile(home / "Documents" / "holiday.mov", "precious");
    test::setAge(home / "Documents" / "holiday.mov", 3600s);
    // Made after HOME is set, so the test has two homes: the app's, where the orphan must go, and
    // the user's, where the clip must stay.
    const test::TestHome app;
    test::writeTextFile(app.paths().documents() / kOrphan, "x");
    test::setAge(app.paths().documents() / kOrphan, 3600s);

    CrashReporter reporter;
    // The store made on an earlier launch: a store new at this one is not swept.
    (void)projects_store::makeLiveRepository(app.paths(), reporter);
    const auto repository = projects_store::makeLiveRepository(app.paths(), reporter);
    // Ties the live repository to the folder where the orphan was planted, so its removal below
    // shows that the real set-up sweeps the right place.
    EXPECT_EQ(repository->documentsDirectory(), app.paths().documents());
    repository->cleanUpOrphanedFiles();
    EXPECT_FALSE(std::filesystem::exists(app.paths().documents() / kOrphan));
    EXPECT_TRUE(std::filesystem::exists(home / "Documents" / "holiday.mov"));
}

TEST(OrphanedFileSweep, FailedFetchIsReportedAndRemovesNothing) {
    StoreFixture store;
    store.mediaFile(kOrphan);
    test::setAge(store.documents / kOrphan, 3600s);
    // A store from another schema: every fetch of projects fails.
    Schema other{1, {EntityDescription{"Other", {AttributeDescription{"name", AttributeType::text}}}}};
    // Opening succeeds, as the schema is valid in itself; the failure comes only when the clean-up
    // asks for projects.
    auto container = ModelContainer::open(other, ModelConfiguration::inMemory());
    ASSERT_TRUE(container.has_value());
    // A failed fetch must not be taken for an empty list of projects: with no references known,
    // media still in use would look orphaned.
    store.repositoryOn(std::move(*container)).cleanUpOrphanedFiles();
    EXPECT_TRUE(store.exists(kOrphan));
    EXPECT_EQ(store.errors().size(), 1u);
}

} // namespace
} // namespace tw
