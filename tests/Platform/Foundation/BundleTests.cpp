#include "Platform/Foundation/Bundle.h"

#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace fs = std::filesystem;

class BundleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeTextFile(dir / "Info.json", R"({"CFBundleShortVersionString": "2.3.4", "AppGroupIdentifier": ""})");
        test::writeTextFile(dir / "GrainPlate16mm.png", "png");
        test::writeTextFile(dir / "Cinematic" / "Teal.cube", "");
        test::writeTextFile(dir / "Cinematic" / "amber.CUBE", "");
        test::writeTextFile(dir / "Cinematic" / "notes.txt", "");
        fs::create_directories(dir / "strings" / "en");
    }
    test::TemporaryDirectory dir;
};

TEST_F(BundleFixture, FindsResourcesByNameExtensionAndSubdirectory) {
    const Bundle bundle(dir.path());
    EXPECT_EQ(bundle.url("GrainPlate16mm", "png"), dir / "GrainPlate16mm.png");
    EXPECT_EQ(bundle.url("GrainPlate16mm.png"), dir / "GrainPlate16mm.png");
    EXPECT_EQ(bundle.url("Teal", ".cube", "Cinematic"), dir / "Cinematic" / "Teal.cube");
    EXPECT_EQ(bundle.url("en", {}, "strings"), dir / "strings" / "en");
    EXPECT_FALSE(bundle.url("Teal", "cube"));
    EXPECT_FALSE(bundle.url("missing", "png"));
    EXPECT_FALSE(bundle.url("../Info", "json", "Cinematic"));
    EXPECT_FALSE(bundle.url("Info", "json", "Cinematic/.."));
    EXPECT_FALSE(bundle.url("passwd", {}, "/etc"));
}

TEST_F(BundleFixture, ListsFilesOfAnExtensionInAnyCaseSorted) {
    const Bundle bundle(dir.path());
    EXPECT_EQ(bundle.urls("cube", "Cinematic"),
              (std::vector<fs::path>{dir / "Cinematic" / "Teal.cube", dir / "Cinematic" / "amber.CUBE"}));
    EXPECT_TRUE(bundle.urls("cube", "Missing").empty());
}

TEST_F(BundleFixture, ReadsTheInformationDictionary) {
    const Bundle bundle(dir.path());
    EXPECT_EQ(bundle.shortVersionString(), "2.3.4");
    EXPECT_FALSE(bundle.appGroupIdentifier()); // empty counts as absent
    EXPECT_FALSE(Bundle(dir / "Cinematic").shortVersionString());
}

TEST(BundleMain, FindsTheResourcesCopiedBesideTheExecutable) {
    const Bundle bundle = Bundle::main();
    EXPECT_EQ(bundle.resourceRoot(), Bundle::executablePath()->parent_path() / "resources");
    EXPECT_EQ(bundle.shortVersionString(), "0.1.0");
    EXPECT_EQ(bundle.appGroupIdentifier(), "group.tintwell");
    EXPECT_TRUE(bundle.url("Localizable", "json", "strings/Base"));
}

TEST(BundleMain, CanBeOverriddenForTests) {
    test::TemporaryDirectory dir;
    Bundle::setMainResourceRootOverride(dir.path());
    EXPECT_EQ(Bundle::main().resourceRoot(), dir.path());
    Bundle::setMainResourceRootOverride(std::nullopt);
    EXPECT_EQ(Bundle::main().resourceRoot(), test::builtResourceRoot());
}

} // namespace
} // namespace tw
