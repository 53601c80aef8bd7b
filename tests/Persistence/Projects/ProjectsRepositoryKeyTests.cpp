/*
 * Checks how the projects repository is made for tests and for the app, and what it does when its
 * store cannot be used. The live repository is built from the app's paths and a crash reporter. If
 * the store does not open, the repository still exists but carries a library problem, and
 * fetching, saving and sweeping leave everything as it was. Most tests prepare a temporary home
 * first, open the repository on it, and then check both the answers and the files on disk.
 */
#include "ProjectsStoreFixture.h"

#include "Persistence/Projects/ProjectsRepositoryKey.h"
#include "Platform/Dependencies/DependencyValues.h"

#include "Support/TestHome.h"

#include <SQLiteCpp/Database.h>

#include <functional>

#include <unistd.h>

namespace tw {
namespace {

using namespace std::chrono_literals;

// The test value keeps its records in memory but still needs a real folder for stills and media,
// so it gets a scratch one that is not the home's Documents. It must count as persistent, or code
// under test would take the paths meant for a broken store.
TEST(ProjectsRepositoryKey, TestValueSavesInMemoryOverAScratchFolder) {
    const test::TestHome home;
    const DependencyValues values(DependencyContext::test);
    const auto repository = values.get<ProjectsRepositoryKey>();
    EXPECT_EQ(values.get<ProjectsRepositoryKey>(), repository) << "one value per container";
    // The key hands out an interface. The cast reaches the concrete class, which is where the
    // container and the folder can be asked for.
    const auto* concrete = dynamic_cast<const ProjectsRepository*>(repository.get());
    ASSERT_NE(concrete, nullptr);
    EXPECT_TRUE(concrete->modelContainer().configuration().isStoredInMemoryOnly);
    EXPECT_TRUE(concrete->isPersistent());
    const auto documents = concrete->documentsDirectory();
    EXPECT_TRUE(std::filesystem::is_directory(documents));
    EXPECT_NE(documents, home.paths().documents());

    test::writeTextFile(documents / "clip.mov", "v");
    ProjectData project = ProjectData::make(ProjectType::video(documents / "clip.mov"));
    project.previewImage = test::gradientImage();
    ASSERT_TRUE(repository->saveProject(project).has_value());
    const auto listed = repository->fetchProjects();
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_TRUE(listed->front().previewImage);

    EXPECT_NE(DependencyValues(DependencyContext::test).get<ProjectsRepositoryKey>(), repository)
        << "each container gets a store of its own";
    // Saving above must not have created the app's own store file in the temporary home.
    EXPECT_FALSE(std::filesystem::exists(home.paths().applicationSupport() / "default.store"));
}

// The inner scope ends the only reference to the repository. The path is copied out beforehand, so
// the folder can be checked once its owner is gone.
TEST(ProjectsRepositoryKey, ScratchFolderGoesWithTheRepository) {
    std::filesystem::path documents;
    {
        const auto repository = projects_store::makeScratchRepository();
        documents = repository->documentsDirectory();
        ASSERT_TRUE(std::filesystem::is_directory(documents));
    }
    EXPECT_FALSE(std::filesystem::exists(documents));
}

TEST(ProjectsRepositoryKey, LiveValueIsOneRepositoryOnTheAppsStore) {
    const test::TestHome home;
    // Made once per process, so a repeated run sees the paths of the first.
    static const AppPaths madeWith = AppPaths::shared();
    const auto first = ProjectsRepositoryKey::liveValue();
    EXPECT_EQ(ProjectsRepositoryKey::liveValue(), first);
    const auto* concrete = dynamic_cast<const ProjectsRepository*>(first.get());
    ASSERT_NE(concrete, nullptr);
    EXPECT_TRUE(concrete->isPersistent());
    EXPECT_EQ(concrete->documentsDirectory(), madeWith.documents());
    EXPECT_EQ(concrete->modelContainer().configuration().path, projects_store::storeFile(madeWith));
}

TEST(ProjectsStore, SecondRunSeesTheFirstRunsProjects) {
    const test::TestHome home;
    CrashReporter reporter;
    test::writeTextFile(home.paths().documents() / "a.jpg", "p");
    const ProjectData project = ProjectData::make(ProjectType::image(home.paths().documents() / "a.jpg"));
    // The repository is a temporary and is destroyed at the end of this statement, so the store is
    // closed before the next line opens it again, as between two runs.
    ASSERT_TRUE(projects_store::makeLiveRepository(home.paths(), reporter)->saveProject(project).has_value());
    const auto listed = projects_store::makeLiveRepository(home.paths(), reporter)->fetchProjects();
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().id, project.id);
    EXPECT_TRUE(reporter.recentEntries().empty());
}

// A home with a store of `count` photo projects on disk, closed again, and
// their photos in Documents dated an hour back: what an earlier launch leaves.
void storeProjects(const AppPaths& paths, int count) {
    // The repository is local, so the store is closed when this returns, and callers may then
    // damage or lock the file. The photos are dated back so that a sweep sparing recent files
    // would have no reason to spare them.
    CrashReporter reporter;
    const auto repository = projects_store::makeLiveRepository(paths, reporter);
    for (int i = 0; i < count; ++i) {
        const auto photo = paths.documents() / ("photo" + std::to_string(i) + ".jpg");
        test::writeTextFile(photo, "p");
        test::setAge(photo, 3600s);
        ProjectData project = ProjectData::make(ProjectType::image(photo));
        project.filterDataName = std::string(400, 'f'); // a few records to a page
        ASSERT_TRUE(repository->saveProject(project).has_value());
    }
}

// One way to spoil a closed store file, along with the problem it must lead to when the store is
// opened again.
struct DamagedStore {
    const char* name;
    std::function<void(const std::filesystem::path& file)> damage;
    ProjectLibraryProblem::Kind kind;
};

// A store that is there but does not open is never taken for an empty
// library: every operation fails with the problem, nothing is swept or saved,
// and the file keeps every byte.
TEST(ProjectsStore, AStoreThatDoesNotOpenIsLeftAsItIsAndRefusesEverything) {
    using Kind = ProjectLibraryProblem::Kind;
    const DamagedStore cases[] = {
        {"emptied", [](const auto& file) { std::filesystem::resize_file(file, 0); }, Kind::cannotOpen},
        {"cut short",
         [](const auto& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); },
         Kind::cannotOpen},
        {"garbage header", [](const auto& file) {
             // A SQLite file starts with a fixed 16-byte header string. The replacement is 16
             // characters long as well, so the length stays the same and only the signature is
             // wrong.
             std::string bytes = test::readTextFile(file);
             bytes.replace(0, 16, "not a store at a");
             test::writeTextFile(file, bytes);
         }, Kind::cannotOpen},
    };
    for (const DamagedStore& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TestHome home;
        // Forty records with long filter names make the file larger than 8192 bytes. Cutting it in
        // half then really removes pages that hold data.
        storeProjects(home.paths(), 40);
        const auto file = projects_store::storeFile(home.paths());
        ASSERT_GT(std::filesystem::file_size(file), 8192u) << "the store spans several pages";
        c.damage(file);
        // Taken after the damage and before the repository opens the file, so it shows whether
        // opening, listing, saving or sweeping wrote to it.
        const std::string before = test::readTextFile(file);

        CrashReporter reporter;
        const auto repository = projects_store::makeLiveRepository(home.paths(), reporter);
        ASSERT_TRUE(repository->libraryProblem().has_value());
        EXPECT_EQ(repository->libraryProblem()->kind, c.kind);
        EXPECT_EQ(repository->libraryProblem()->place, file);
        const auto listed = repository->fetchListing(true);
        ASSERT_FALSE(listed.has_value()) << "a store that does not open is not an empty library";
        EXPECT_EQ(listed.error().libraryProblem(), repository->libraryProblem());
        const auto photo = home.paths().documents() / "photo0.jpg";
        EXPECT_FALSE(repository->saveProject(ProjectData::make(ProjectType::image(photo))).has_value());
        // Had the store been taken for empty, all forty photos would look like files that no
        // project uses, and the sweep could delete them. This is the loss the test guards against.
        repository->cleanUpOrphanedFiles();

        EXPECT_EQ(test::readTextFile(file), before);
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE(std::filesystem::exists(home.paths().documents() / ("photo" + std::to_string(i) + ".jpg")));
        // Other entries may be in the log too, so the loop looks for the one message and does not
        // expect it at a fixed place.
        bool logged = false;
        for (const auto& e : reporter.recentEntries())
            logged |= e.value("message", "") == "Failed to create ModelContainer";
        EXPECT_TRUE(logged);
    }
}

// An empty store file beside no media is what a launch cut short before its
// first save leaves: it is taken as a new store, and a new store is not swept.
TEST(ProjectsStore, AnEmptyStoreBesideNoMediaIsANewOne) {
    const test::TestHome home;
    std::filesystem::create_directories(home.paths().applicationSupport());
    test::writeTextFile(projects_store::storeFile(home.paths()), "");
    // This file shows that it is media in Documents that counts, not just any file. The same empty
    // store with photos beside it is refused in the test above.
    test::writeTextFile(home.paths().documents() / "notes.txt", "not media");
    CrashReporter reporter;
    const auto repository = projects_store::makeLiveRepository(home.paths(), reporter);
    ASSERT_FALSE(repository->libraryProblem().has_value());

    // The photo arrives after the repository has opened the store as new, and no project names it
    // yet. It is dated an hour back, so its survival comes from the store being new and not from
    // the file being recent.
    test::writeTextFile(home.paths().documents() / "photo.jpg", "p");
    test::setAge(home.paths().documents() / "photo.jpg", 3600s);
    repository->cleanUpOrphanedFiles();
    EXPECT_TRUE(std::filesystem::exists(home.paths().documents() / "photo.jpg"));
    const ProjectData project = ProjectData::make(ProjectType::image(home.paths().documents() / "photo.jpg"));
    ASSERT_TRUE(repository->saveProject(project).has_value());
    EXPECT_EQ(repository->fetchProjects()->size(), 1u);
}

// The live store's connection settings for one test, put back after it.
struct ScopedConnectionSettings {
    // The old settings are read in the initializer list, before the body replaces them. The
    // destructor puts them back even when a failed assertion leaves the test early, so one case
    // cannot change how later stores open.
    explicit ScopedConnectionSettings(projects_store::ConnectionSettings given)
        : before(projects_store::connectionSettings()) {
        projects_store::setConnectionSettings(std::move(given));
    }
    ~ScopedConnectionSettings() { projects_store::setConnectionSettings(before); }
    projects_store::ConnectionSettings before;
};

// A store held by another program, or one its disk has no room to open, is
// whole: it is named for that cause, left as it is, and opens on the next
// launch once the cause is gone.
TEST(ProjectsStore, AStoreHeldOrStarvedOfRoomIsNamedForItsCause) {
    using Kind = ProjectLibraryProblem::Kind;
    struct Case {
        const char* name;
        int earlierProjects;
        Kind kind;
        std::string_view says;
    };
    // The first row has three projects on disk that must still be there afterwards. The second
    // starts without a store file, so opening has to create the tables, and that is where the room
    // runs out.
    const Case cases[] = {
        {"held by another program past the wait", 3, Kind::inUse, "is in use by another program"},
        {"no room for a new store's tables", 0, Kind::diskFull, "the disk is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TestHome home;
        if (c.earlierProjects > 0) storeProjects(home.paths(), c.earlierProjects);
        const auto file = projects_store::storeFile(home.paths());
        std::optional<SQLite::Database> holder;
        auto limits = std::make_shared<StoreLimits>();
        if (c.kind == Kind::inUse) {
            // A second connection plays the other program. In WAL mode an exclusive transaction
            // alone still lets readers in, so exclusive locking mode is set first to keep them out
            // as well. The new table makes the transaction a real write.
            holder.emplace(file.string(), SQLite::OPEN_READWRITE);
            holder->exec("PRAGMA locking_mode = EXCLUSIVE");
            holder->exec("BEGIN EXCLUSIVE");
            holder->exec("CREATE TABLE held (x)");
        } else {
            std::filesystem::create_directories(home.paths().applicationSupport());
            // SQLite puts the file header and the schema on the first page, and a table needs a
            // root page of its own. One page is therefore too few for any table, and the database
            // reports itself full.
            limits->maxPageCount = 1;
        }
        {
            // The block limits the shortened wait of 200 ms and the page limit to the failing
            // attempt. Declared before the repository, the settings are put back only after the
            // repository is gone.
            const ScopedConnectionSettings settings({limits, 200ms});
            CrashReporter reporter;
            const auto started = std::chrono::steady_clock::now();
            const auto repository = projects_store::makeLiveRepository(home.paths(), reporter);
            EXPECT_LT(std::chrono::steady_clock::now() - started, 4s) << "the shortened wait is the one used";
            ASSERT_TRUE(repository->libraryProblem().has_value());
            EXPECT_EQ(repository->libraryProblem()->kind, c.kind);
            EXPECT_NE(repository->libraryProblem()->message().find(c.says), std::string::npos)
                << repository->libraryProblem()->message();
            EXPECT_FALSE(repository->fetchListing(true).has_value());
        }
        // The rollback drops the extra table, but a connection in exclusive locking mode keeps its
        // file lock after a transaction ends. It has to be closed as well before the store can be
        // opened.
        if (holder) holder->exec("ROLLBACK");
        holder.reset();
        CrashReporter reporter;
        const auto reopened = projects_store::makeLiveRepository(home.paths(), reporter);
        EXPECT_FALSE(reopened->libraryProblem().has_value());
        const auto listed = reopened->fetchProjects();
        ASSERT_TRUE(listed.has_value());
        // Three projects for the held store and none for the one that had no room: the failed
        // attempt neither lost records nor left a file that blocks a new store.
        EXPECT_EQ(listed->size(), static_cast<std::size_t>(c.earlierProjects));
    }
}

// Application Support under a regular file, or a read-only one: no store can be kept.
TEST(ProjectsStore, AHomeThatCannotBeWrittenRefusesEverythingAndNeverSweeps) {
    struct Case {
        const char* name;
        bool needsPermissions; // root writes where the permissions say no
        std::function<void(const AppPaths&)> block;
    };
    // In the first row a regular file has the folder's name, so the folder cannot be created. In
    // the second the folder can be listed and entered, but no store file can be made in it.
    const Case cases[] = {
        {"a file in the folder's place", false,
         [](const AppPaths& paths) { test::writeTextFile(paths.applicationSupport(), "not a folder"); }},
        {"a read-only folder", true,
         [](const AppPaths& paths) {
             std::filesystem::create_directories(paths.applicationSupport());
             std::filesystem::permissions(paths.applicationSupport(), std::filesystem::perms::owner_read |
                                                                          std::filesystem::perms::owner_exec);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && ::geteuid() == 0) continue;
        const test::TestHome home;
        // An old clip that no project names is just what a sweep would remove. It must stay,
        // because without a store nobody can tell whether a project uses it.
        test::writeTextFile(home.paths().documents() / "clip.mov", "v");
        test::setAge(home.paths().documents() / "clip.mov", 3600s);
        c.block(home.paths());
        CrashReporter reporter;
        const auto repository = projects_store::makeLiveRepository(home.paths(), reporter);
        ASSERT_TRUE(repository->libraryProblem().has_value());
        EXPECT_EQ(repository->libraryProblem()->kind, ProjectLibraryProblem::Kind::cannotWrite);
        EXPECT_EQ(repository->libraryProblem()->place, projects_store::storeFile(home.paths()));
        EXPECT_FALSE(repository->isPersistent());
        EXPECT_FALSE(repository->fetchProjects().has_value());
        const auto saved = repository->saveProject(ProjectData::make(ProjectType::image(home.root() / "a.jpg")));
        ASSERT_FALSE(saved.has_value());
        // The save reports the library problem itself, so a caller can show the same cause that
        // the repository gives.
        EXPECT_NE(saved.error().as<ProjectLibraryProblem>(), nullptr);
        repository->cleanUpOrphanedFiles();
        EXPECT_TRUE(std::filesystem::exists(home.paths().documents() / "clip.mov"));
        std::error_code ignored; // so the home can be removed
        // The permissions are added back because the temporary home could not be cleared with a
        // read-only folder that has content. The error code overload keeps a failure here from
        // throwing and hiding the result of the test.
        std::filesystem::permissions(home.paths().applicationSupport(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
}

} // namespace
} // namespace tw
