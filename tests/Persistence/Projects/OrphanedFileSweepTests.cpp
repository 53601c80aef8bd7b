#include "ProjectsStoreFixture.h"

#include "Persistence/Projects/OrphanedFileSweep.h"
#include "Persistence/Projects/ProjectsRepositoryKey.h"

#include "Support/ScopedEnvironment.h"
#include "Support/TestHome.h"

namespace tw {
namespace {

using namespace std::chrono_literals;
using test::StoreFixture;

TEST(OrphanedFileSweep, DecidesByNameReferenceAndAge) {
    struct Case {
        const char* name;
        std::optional<std::chrono::seconds> age; // none: no modification date
        bool removed;
    };
    const Case cases[] = {
        {"preview_A.jpg", 3600s, true},
        {"original_A.jpg", 3600s, true},
        {"resized_A.jpg", 3600s, true},
        {"filtered_video_1.mov", 3600s, true},
        {"IMG_0001.MOV", 3600s, true},
        {"photo.HeIc", 3600s, true},
        {"scan.tiff", std::nullopt, true},
        {"referenced.mov", 3600s, false},
        {"preset_thumb_X.jpg", 3600s, false},
        {"preview_recent.jpg", 599s, false},
        {"future.mov", -3600s, false},
        {"notes.txt", 3600s, false},
        {"mov", 3600s, false},
        {".mov", 3600s, false},
        {"archive.mov.bak", 3600s, false},
    };
    OrphanedFileSweep sweep;
    sweep.referencedNames = {"referenced.mov"};
    for (const Case& c : cases) {
        const auto modified = c.age ? std::optional(sweep.now - *c.age) : std::nullopt;
        EXPECT_EQ(sweep.removes(c.name, modified), c.removed) << c.name;
    }
}

TEST(OrphanedFileSweep, RepositoryRemovesOldUnreferencedMediaOnly) {
    StoreFixture store;
    const auto repository = store.repository();
    ProjectData project = store.video("kept.mov");
    project.previewImage = test::gradientImage();
    ASSERT_TRUE(repository.saveProject(project).has_value());
    const std::string preview = ProjectMediaStorage::fileName(ProjectMediaStorage::ImageKind::preview, project.id);
    for (const char* name : {"IMG_0001.MOV", "preview_old.jpg", "notes.txt", "young.mp4", "preset_thumb_1.jpg"})
        store.mediaFile(name);
    std::filesystem::create_directories(store.documents / "Imported.mov");
    for (const auto& entry : std::filesystem::directory_iterator(store.documents))
        if (entry.path().filename() != "young.mp4") test::setAge(entry.path(), 3600s);

    repository.cleanUpOrphanedFiles();
    EXPECT_FALSE(store.exists("IMG_0001.MOV"));
    EXPECT_FALSE(store.exists("preview_old.jpg"));
    for (const std::string& name : {std::string("kept.mov"), preview, std::string("notes.txt"),
                                   std::string("young.mp4"), std::string("preset_thumb_1.jpg"),
                                   std::string("Imported.mov")})
        EXPECT_TRUE(store.exists(name)) << name;
    EXPECT_TRUE(store.errors().empty());
}

// Files only the unreadable record, or a store lost before this new one,
// names would look like orphans.
TEST(OrphanedFileSweep, NoSweepAtALaunchWithAnUnreadableRecordOrANewStore) {
    for (const bool unreadable : {true, false}) {
        SCOPED_TRACE(unreadable ? "an unreadable record" : "a store new at this launch");
        StoreFixture store;
        const ProjectData project = store.photo("kept.jpg");
        store.mediaFile("IMG_0001.MOV");
        test::setAge(store.documents / "IMG_0001.MOV", 3600s);
        ASSERT_TRUE(store.repository().saveProject(project).has_value());
        if (unreadable) {
            ProjectDataModel damaged = *store.record(project.id);
            damaged.id = UUID::random();
            damaged.hslData = Bytes{'['};
            store.insertRecord(damaged);
        }
        const auto folder = store.documents;
        const ProjectsRepository repository(store.container(), [folder] { return ProjectDataModelMapper(folder); },
                                            folder, {true, &store.reporter, /*isNewStore*/ !unreadable, {}});
        repository.cleanUpOrphanedFiles();
        EXPECT_TRUE(store.exists("IMG_0001.MOV"));
    }
}

TEST(OrphanedFileSweep, NeverRunsOnTheUsersOwnFolders) {
    test::TemporaryDirectory home("tintwell-user-home");
    const test::ScopedEnvironment homeVariable("HOME", home.path().string());
    test::writeTextFile(home / "Documents" / "holiday.mov", "precious");
    test::writeTextFile(home / "trip.mov", "precious");
    test::setAge(home / "Documents" / "holiday.mov", 3600s);
    test::setAge(home / "trip.mov", 3600s);

    CrashReporter reporter;
    for (const auto& folder : {home / "Documents", home.path(), home / "Documents" / ".." / "Documents"}) {
        auto container = ModelContainer::open(projects_store::schema(), ModelConfiguration::inMemory());
        ASSERT_TRUE(container.has_value());
        const ProjectsRepository repository(std::move(*container), [folder] { return ProjectDataModelMapper(folder); },
                                            folder, {true, &reporter});
        repository.cleanUpOrphanedFiles();
    }
    EXPECT_TRUE(std::filesystem::exists(home / "Documents" / "holiday.mov"));
    EXPECT_TRUE(std::filesystem::exists(home / "trip.mov"));
}

TEST(OrphanedFileSweep, LiveRepositorySweepsTheAppsOwnDocuments) {
    test::TemporaryDirectory home("tintwell-user-home");
    const test::ScopedEnvironment homeVariable("HOME", home.path().string());
    test::writeTextFile(home / "Documents" / "holiday.mov", "precious");
    test::setAge(home / "Documents" / "holiday.mov", 3600s);
    const test::TestHome app;
    test::writeTextFile(app.paths().documents() / "orphan.mov", "x");
    test::setAge(app.paths().documents() / "orphan.mov", 3600s);

    CrashReporter reporter;
    // The store made on an earlier launch: a store new at this one is not swept.
    (void)projects_store::makeLiveRepository(app.paths(), reporter);
    const auto repository = projects_store::makeLiveRepository(app.paths(), reporter);
    EXPECT_EQ(repository->documentsDirectory(), app.paths().documents());
    repository->cleanUpOrphanedFiles();
    EXPECT_FALSE(std::filesystem::exists(app.paths().documents() / "orphan.mov"));
    EXPECT_TRUE(std::filesystem::exists(home / "Documents" / "holiday.mov"));
}

TEST(OrphanedFileSweep, FailedFetchIsReportedAndRemovesNothing) {
    StoreFixture store;
    store.mediaFile("IMG_0001.MOV");
    test::setAge(store.documents / "IMG_0001.MOV", 3600s);
    // A store from another schema: every fetch of projects fails.
    Schema other{1, {EntityDescription{"Other", {AttributeDescription{"name", AttributeType::text}}}}};
    auto container = ModelContainer::open(other, ModelConfiguration::inMemory());
    ASSERT_TRUE(container.has_value());
    store.repositoryOn(std::move(*container)).cleanUpOrphanedFiles();
    EXPECT_TRUE(store.exists("IMG_0001.MOV"));
    EXPECT_EQ(store.errors().size(), 1u);
}

} // namespace
} // namespace tw
