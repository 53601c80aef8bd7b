#include "Common/Utils/MediaImport/MediaImportClient.h"

#include "ImportFixtures.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

TEST(MediaImportClient, UnderTestsADrainEndsAtOnceAndNothingLoads) {
    const DependencyValues values(DependencyContext::test);
    const DependencyScope scope(values);
    const MediaImportClient client = dependency<MediaImportClient>();
    EXPECT_FALSE(client.hasPending());
    client.prepareDrain();
    EXPECT_FALSE(client.importNext(true));
    EXPECT_FALSE(client.loadVideoPreview("/nonexistent/clip.mov"));
}

TEST(MediaImportClient, CopiesOfTheClientDriveTheSameImporter) {
    TestHome home;
    auto importer = std::make_shared<MediaImporter>(PendingImportStore(home.root() / "PendingImports"),
                                                    std::make_shared<RecordingProjectsRepository>(),
                                                    home.paths().documents(), MediaImporter::Services{});
    const MediaImportClient first = MediaImportClient::forImporter(importer);
    const MediaImportClient second = first;

    const PendingImport parked = park(PendingImportStore(home.root() / "PendingImports"), home.root() / "staging",
                                      "a.jpg", Date::now());
    first.prepareDrain();
    ASSERT_TRUE(PendingImportStore(home.root() / "PendingImports").claim(parked));
    // A drain is running, so the claim is not taken for one left behind.
    EXPECT_FALSE(second.hasPending());
    EXPECT_TRUE(importer->isDraining());
    EXPECT_FALSE(second.importNext(false));
    EXPECT_FALSE(importer->isDraining());
}

// The only test that builds the process-wide client: it stays bound to this
// test's home for the rest of the run.
TEST(MediaImportClient, EveryReadOfTheLiveClientDrivesTheOneImporter) {
    TestHome home;
    const DependencyValues values(DependencyContext::test);
    const DependencyScope scope(values);
    const MediaImportClient first = MediaImportClient::liveValue();
    const MediaImportClient second = MediaImportClient::liveValue();
    const PendingImportStore& store = MediaImportClient::sharedStore();
    EXPECT_EQ(store.directory(), home.paths().appGroup() / "group.tintwell" / "PendingImports");

    const PendingImport parked = park(store, home.root() / "staging", "a.jpg", Date::now());
    first.prepareDrain();
    ASSERT_TRUE(store.claim(parked));
    EXPECT_FALSE(second.hasPending()) << "the drain started through the first read is not seen";
    store.releaseClaims();
    auto outcome = second.importNext(false);
    ASSERT_TRUE(outcome && outcome->importedMedia());
    EXPECT_EQ(outcome->importedMedia()->project.type.url().parent_path(), home.paths().documents());
}

TEST(MediaImportClient, TheStoreLivesInTheAppGroupOrElseInDocuments) {
    TestHome home;
    TemporaryDirectory bundleRoot;
    writeTextFile(bundleRoot / "Info.json", R"({"AppGroupIdentifier": "group.example"})");
    EXPECT_EQ(MediaImportClient::pendingImportsDirectory(Bundle(bundleRoot.path()), home.paths()),
              home.paths().appGroup() / "group.example" / "PendingImports");
    for (const char* info : {R"({})", R"({"AppGroupIdentifier": ""})"}) {
        writeTextFile(bundleRoot / "Info.json", info);
        EXPECT_EQ(MediaImportClient::pendingImportsDirectory(Bundle(bundleRoot.path()), home.paths()),
                  home.paths().documents() / "PendingImports")
            << info;
    }
}

TEST(MediaImportClient, LoadsAClipsPreviewWithoutTheImporter) {
    TemporaryDirectory folder;
    writeClipFile(folder / "clip.mov");
    const MediaImportClient client = MediaImportClient::forImporter(nullptr);
    auto preview = client.loadVideoPreview(folder / "clip.mov");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->thumbnail);
    EXPECT_TRUE(preview->duration);
}

} // namespace
} // namespace tw::test
