/*
 * Covers how a presets repository is put together: on a store file under the app's paths, on
 * memory when that file cannot be opened, and through the dependency key in the test context. The
 * first two cases use makePresetsRepository and read the crash reporter to see what was recorded
 * on the way. The last checks that two repositories share nothing and that the home's own folders
 * stay untouched.
 */
#include "Persistence/Presets/PresetsRepositoryKey.h"

#include "Persistence/Presets/PresetsRepository.h"
#include "Persistence/Presets/PresetsStore.h"
#include "Platform/Foundation/Json.h"
#include "PresetFixtures.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(PresetsStore, KeepsPresetsInItsFileAcrossRuns) {
    test::TemporaryDirectory dir;
    const AppPaths paths = AppPaths::underRoot(dir.path(), dir / "resources");
    CrashReporter reporter;
    PresetData preset = test::gradedPreset(1, 100);
    preset.thumbnail = test::greyImage(3, 3);
    {
        // Lives only to the end of this block, so the repository made afterwards stands for a
        // second run and has to read the preset from disk.
        auto repository = makePresetsRepository(paths, reporter);
        ASSERT_TRUE(dynamic_cast<PresetsRepository&>(*repository).isPersistent());
        ASSERT_TRUE(repository->save(preset));
    }
    EXPECT_TRUE(fs::exists(paths.applicationSupport() / "presets.store"));
    EXPECT_TRUE(fs::exists(paths.documents() / PresetThumbnailStorage::fileName(preset.id)));
    const auto listed = makePresetsRepository(paths, reporter)->fetch();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_TRUE(test::sameExceptThumbnail((*listed)[0], preset));
    EXPECT_TRUE(reporter.recentEntries().empty());
}

TEST(PresetsStore, FallsBackToMemoryAndRefusesSavesWhenTheFolderCannotBeMade) {
    test::TemporaryDirectory dir;
    const AppPaths paths = AppPaths::underRoot(dir.path(), dir / "resources");
    // A plain file in the folder's place makes creating the folder fail even for a user whom
    // permissions would not stop.
    test::writeTextFile(paths.applicationSupport(), "a file where the folder should be");
    CrashReporter reporter;
    auto repository = makePresetsRepository(paths, reporter);
    EXPECT_FALSE(dynamic_cast<PresetsRepository&>(*repository).isPersistent());

    const auto entries = reporter.recentEntries();
    // Two entries in a fixed order: first the log line with the store's path, then the error
    // itself.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["type"], "log");
    EXPECT_EQ(entries[0]["message"], "Failed to open presets store at " + (paths.applicationSupport() / "presets.store").string());
    EXPECT_EQ(entries[1]["type"], "error");

    const auto saved = repository->save(test::gradedPreset(1, 100));
    ASSERT_FALSE(saved);
    EXPECT_EQ(test::ownCase(saved.error()), PresetsRepositoryError::storeUnavailable);
    // The fallback still answers reads: an empty list, not a failure.
    EXPECT_EQ(repository->fetch().value(), std::vector<PresetData>{});
}

TEST(PresetsRepositoryKey, TestsSaveIntoAStoreOfTheirOwnAwayFromTheUsersFiles) {
    test::TestHome home;
    // Each DependencyValues resolves the key for itself, so the two repositories are separate
    // objects.
    const auto first = DependencyValues(DependencyContext::test).get<PresetsRepositoryKey>();
    const auto second = DependencyValues(DependencyContext::test).get<PresetsRepositoryKey>();
    EXPECT_NE(first, second);

    PresetData preset = test::gradedPreset(1, 100);
    preset.thumbnail = test::greyImage(2, 2);
    ASSERT_TRUE(first->save(preset));
    const auto listed = first->fetch();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    // The image was stored and read back, so its absence from documents() below means that it went
    // elsewhere, not that it was skipped.
    ASSERT_TRUE((*listed)[0].thumbnail);
    EXPECT_EQ(second->fetch().value(), std::vector<PresetData>{});
    EXPECT_FALSE(fs::exists(home.paths().applicationSupport() / "presets.store"));
    EXPECT_FALSE(fs::exists(home.paths().documents() / PresetThumbnailStorage::fileName(preset.id)));
}

} // namespace
} // namespace tw
