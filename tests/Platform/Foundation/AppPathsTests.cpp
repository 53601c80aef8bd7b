#include "Platform/Foundation/AppPaths.h"

#include "Support/ScopedEnvironment.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <map>

namespace tw {
namespace {

namespace fs = std::filesystem;

AppPaths::Environment environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        const auto it = variables.find(std::string(name));
        if (it == variables.end()) return std::nullopt;
        return it->second;
    };
}

TEST(AppPaths, TintwellHomeRelocatesEveryFolderIncludingThePhotoLibrary) {
    const auto paths = AppPaths::fromEnvironment(
        environment({{"TINTWELL_HOME", "/portable"}, {"HOME", "/home/u"}, {"XDG_DATA_HOME", "/xdg"}}), "/app/resources");
    EXPECT_EQ(paths.documents(), fs::path("/portable/Documents"));
    EXPECT_EQ(paths.caches(), fs::path("/portable/Caches"));
    EXPECT_EQ(paths.applicationSupport(), fs::path("/portable/Application Support"));
    EXPECT_EQ(paths.appGroup(), fs::path("/portable/AppGroup"));
    EXPECT_EQ(paths.config(), fs::path("/portable/Config"));
    EXPECT_EQ(paths.pictures(), fs::path("/portable/Pictures"));
    EXPECT_EQ(paths.videos(), fs::path("/portable/Videos"));
    EXPECT_EQ(paths.resources(), fs::path("/app/resources"));
    EXPECT_EQ(paths.userDefaultsFile(), fs::path("/portable/Config/UserDefaults.json"));
    EXPECT_EQ(paths, AppPaths::underRoot("/portable", "/app/resources"));
}

TEST(AppPaths, LiveEnvironmentHonoursTintwellHome) {
    test::TemporaryDirectory dir;
    test::ScopedEnvironment home("TINTWELL_HOME", dir.path().string());
    const auto paths = AppPaths::fromEnvironment();
    EXPECT_EQ(paths.documents(), dir / "Documents");
    EXPECT_EQ(paths.pictures(), dir / "Pictures");
    EXPECT_FALSE(fs::exists(dir / "Documents")); // nothing is made before it is asked for
}

TEST(AppPaths, WithoutTintwellHomeUsesXdgFoldersNeverTheUsersDocuments) {
    const auto defaults = AppPaths::fromEnvironment(environment({{"HOME", "/home/u"}}), "/r");
    EXPECT_EQ(defaults.documents(), fs::path("/home/u/.local/share/tintwell/Documents"));
    EXPECT_EQ(defaults.applicationSupport(), fs::path("/home/u/.local/share/tintwell/Application Support"));
    EXPECT_EQ(defaults.appGroup(), fs::path("/home/u/.local/share/tintwell/AppGroup"));
    EXPECT_EQ(defaults.caches(), fs::path("/home/u/.cache/tintwell"));
    EXPECT_EQ(defaults.config(), fs::path("/home/u/.config/tintwell"));
    EXPECT_EQ(defaults.pictures(), fs::path("/home/u/Pictures"));
    EXPECT_EQ(defaults.videos(), fs::path("/home/u/Videos"));

    const auto xdg = AppPaths::fromEnvironment(
        environment({{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CACHE_HOME", "relative/ignored"},
                     {"XDG_CONFIG_HOME", "/c"}}),
        "/r");
    EXPECT_EQ(xdg.documents(), fs::path("/d/tintwell/Documents"));
    EXPECT_EQ(xdg.caches(), fs::path("/home/u/.cache/tintwell"));
    EXPECT_EQ(xdg.config(), fs::path("/c/tintwell"));
}

TEST(AppPaths, PhotoLibraryFollowsUserDirs) {
    test::TemporaryDirectory dir;
    test::writeTextFile(dir / "config" / "user-dirs.dirs",
                        "# written by xdg-user-dirs-update\n"
                        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                        "XDG_VIDEOS_DIR=\"/media/videos\"\n");
    const auto paths = AppPaths::fromEnvironment(
        environment({{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", (dir / "config").string()}}), "/r");
    EXPECT_EQ(paths.pictures(), fs::path("/home/u/Bilder"));
    EXPECT_EQ(paths.videos(), fs::path("/media/videos"));
}

TEST(AppPaths, EnsureFolderCreatesOnDemand) {
    test::TemporaryDirectory dir;
    const auto paths = AppPaths::underRoot(dir.path(), dir / "resources");
    const auto made = paths.ensureFolder(AppFolder::applicationSupport);
    ASSERT_TRUE(made);
    EXPECT_TRUE(fs::is_directory(dir / "Application Support"));
    test::writeTextFile(dir / "Caches", "not a folder");
    EXPECT_FALSE(paths.ensureFolder(AppFolder::caches));
}

TEST(AppPaths, AppGroupContainerTakesOnlyBareIdentifiers) {
    const auto paths = AppPaths::underRoot("/h", "/r");
    EXPECT_EQ(paths.containerForApplicationGroup("group.tintwell"), fs::path("/h/AppGroup/group.tintwell"));
    EXPECT_FALSE(paths.containerForApplicationGroup(""));
    EXPECT_FALSE(paths.containerForApplicationGroup("../escape"));
}

TEST(AppPaths, TestHomeSandboxesTheSharedValueAndPutsItBack) {
    const AppPaths before = AppPaths::shared();
    fs::path root;
    {
        test::TestHome home;
        root = home.root();
        EXPECT_EQ(AppPaths::shared(), home.paths());
        EXPECT_EQ(AppPaths::fromEnvironment().documents(), root / "Documents");
    }
    EXPECT_EQ(AppPaths::shared(), before);
    EXPECT_FALSE(fs::exists(root));
}

} // namespace
} // namespace tw
