#include "ProjectsStoreFixture.h"

#include "Persistence/Projects/ProjectsRepositoryKey.h"
#include "Platform/Dependencies/DependencyValues.h"

#include "Support/TestHome.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

TEST(ProjectsRepositoryKey, TestValueSavesInMemoryOverAScratchFolder) {
    const test::TestHome home;
    const DependencyValues values(DependencyContext::test);
    const auto repository = values.get<ProjectsRepositoryKey>();
    EXPECT_EQ(values.get<ProjectsRepositoryKey>(), repository) << "one value per container";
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
    EXPECT_FALSE(std::filesystem::exists(home.paths().applicationSupport() / "default.store"));
}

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
    ASSERT_TRUE(projects_store::makeLiveRepository(home.paths(), reporter)->saveProject(project).has_value());
    const auto listed = projects_store::makeLiveRepository(home.paths(), reporter)->fetchProjects();
    ASSERT_TRUE(listed.has_value());
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().id, project.id);
    EXPECT_TRUE(reporter.recentEntries().empty());
}

// Application Support under a regular file: the store cannot be opened.
TEST(ProjectsStore, UnopenableStoreFallsBackToARefusingEmptyStore) {
    const test::TemporaryDirectory root;
    test::writeTextFile(root / "blocked", "not a folder");
    const AppPaths paths = AppPaths::underRoot(root / "blocked", test::builtResourceRoot());
    CrashReporter reporter;
    const auto repository = projects_store::makeLiveRepository(paths, reporter);

    EXPECT_FALSE(repository->isPersistent());
    const auto entries = reporter.recentEntries();
    std::vector<std::string> types;
    for (const auto& e : entries) types.push_back(e["type"]);
    EXPECT_NE(std::find(types.begin(), types.end(), "log"), types.end());
    bool logged = false;
    for (const auto& e : entries) logged |= e.value("message", "") == "Failed to create ModelContainer";
    EXPECT_TRUE(logged);

    const auto listed = repository->fetchProjects();
    ASSERT_TRUE(listed.has_value());
    EXPECT_TRUE(listed->empty());
    const auto saved = repository->saveProject(ProjectData::make(ProjectType::image(root / "a.jpg")));
    ASSERT_FALSE(saved.has_value()) << "a store that keeps nothing refuses to save";
    EXPECT_NE(saved.error().as<ModelStoreError>(), nullptr);
}

// With no records to go by, a sweep on the stand-in would take every file.
TEST(ProjectsStore, RefusingStoreNeverSweeps) {
    const test::TemporaryDirectory root;
    test::writeTextFile(root / "Documents" / "clip.mov", "v");
    test::setAge(root / "Documents" / "clip.mov", 3600s);
    test::writeTextFile(root / "Application Support", "not a folder");
    CrashReporter reporter;
    const auto repository =
        projects_store::makeLiveRepository(AppPaths::underRoot(root.path(), test::builtResourceRoot()), reporter);
    ASSERT_FALSE(repository->isPersistent());
    repository->cleanUpOrphanedFiles();
    EXPECT_TRUE(std::filesystem::exists(root / "Documents" / "clip.mov"));
}

} // namespace
} // namespace tw
