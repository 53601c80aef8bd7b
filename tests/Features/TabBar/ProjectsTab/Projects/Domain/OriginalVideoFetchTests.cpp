#include "Features/TabBar/ProjectsTab/Projects/Domain/OriginalVideoFetch.h"

#include "FakePhotoLibrary.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PickerTransfer.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Dependencies/UUIDGenerator.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Photos/PhotoLibrary.h"
#include "Support/TestFiles.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
    return files;
}

TEST(OriginalVideoFetch, TheExtensionComesFromTheOriginalName) {
    for (const auto& [name, extension] : {std::pair{"IMG_1.MP4", "mp4"}, std::pair{"IMG_1", "mov"},
                                          std::pair{"", "mov"}, std::pair{"a.b/../c", "mov"}})
        EXPECT_EQ(fetchedOriginalExtension(name), extension) << name;
}

// A clip copied by the picker keeps the kind its name gives, as a fetched original does.
TEST(PickerTransfer, TheLibrarysCopyOfAClipIsNamedForItsContainer) {
    test::TemporaryDirectory home;
    UserDefaults defaults(home / "defaults.json");
    const PhotoLibrary library(AppPaths::underRoot(home.path(), home / "resources"), defaults);
    const auto client = PhotoLibraryImportClient::over(library, home / "Documents");
    for (const auto& [name, extension] :
         {std::pair{"Walk.mp4", ".mp4"}, std::pair{"Trip.M4V", ".m4v"}, std::pair{"Old.mov", ".mov"}}) {
        SCOPED_TRACE(name);
        const fs::path original = library.folder(PhotoMediaType::video) / name;
        test::writeTextFile(original, std::string("clip bytes of ") + name);
        const auto asset = library.assetAt(original);
        ASSERT_TRUE(asset.has_value());
        const auto copied = client.transferVideo(*asset, {}, {});
        ASSERT_TRUE(copied.has_value() && copied->has_value());
        const fs::path stored = (*copied)->url;
        EXPECT_EQ(stored.parent_path(), home / "Documents");
        EXPECT_EQ(stored.extension(), extension);
        EXPECT_EQ(readFile(stored).value(), readFile(original).value());
    }
}

TEST(OriginalVideoFetch, WritesTheWholeResourceWithProgress) {
    test::TemporaryDirectory documents;
    auto asset = test::videoAsset("clip");
    const auto library = test::fakeLibrary(documents.path(), {asset});
    std::vector<double> progress;
    const auto file = fetchOriginalVideo(library, asset.resources[0], false, [&](double f) { progress.push_back(f); }, {});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->parent_path(), documents.path());
    EXPECT_EQ(file->extension(), ".mov");
    EXPECT_EQ(readFile(*file).value(), asset.originalData);
    EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(filesIn(documents.path()), std::vector<fs::path>{file->filename()}) << "no partial file left";
}

TEST(OriginalVideoFetch, AFailedOrStoppedRequestLeavesNoFile) {
    test::TemporaryDirectory documents;
    auto midway = test::videoAsset("midway");
    midway.dataError = std::make_error_code(std::errc::network_down);
    auto early = test::videoAsset("early");
    early.failsAtStart = true;
    const auto library = test::fakeLibrary(documents.path(), {midway, early});
    EXPECT_FALSE(fetchOriginalVideo(library, midway.resources[0], true, {}, {}));
    EXPECT_FALSE(fetchOriginalVideo(library, early.resources[0], true, {}, {}));
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(fetchOriginalVideo(library, test::videoAsset("x").resources[0], true, {}, stop.get_token()));
    EXPECT_TRUE(filesIn(documents.path()).empty());
}

TEST(OriginalVideoFetch, NeverReplacesAFileThatIsThere) {
    test::TemporaryDirectory documents;
    auto asset = test::videoAsset("clip");
    const auto library = test::fakeLibrary(documents.path(), {asset});
    const fs::path taken = documents / (UUID{}.uuidString() + ".mov");
    ASSERT_TRUE(writeFileAtomically(taken, std::string_view("user's")));
    // Every identifier is nil here, so the name the fetch wants is already taken.
    const auto file = withDependencies([](DependencyValues& d) { d.set<UUIDKey>(UUIDGenerator::constant(UUID{})); },
                                       [&] { return fetchOriginalVideo(library, asset.resources[0], false, {}, {}); });
    ASSERT_TRUE(file);
    EXPECT_NE(*file, taken);
    EXPECT_EQ(readTextFile(taken).value(), "user's");
}

TEST(PickerTransferBox, PassesOnEveryHundredthAndTheEndOnce) {
    PickerTransferBox box;
    std::vector<double> passed;
    for (double f : {0.0, 0.005, 0.01, 0.5, 1.0, 1.0})
        if (box.shouldReport(f)) passed.push_back(f);
    EXPECT_EQ(passed, (std::vector<double>{0.0, 0.01, 0.5, 1.0}));
}

} // namespace
} // namespace tw
