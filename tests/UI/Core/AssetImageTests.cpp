/*
 * Resolves the image names the code declares against the built asset catalog, so a missing, shared
 * or wrongly typed file fails here.
 */
#include "Platform/Foundation/AssetCatalog.h"
#include "Support/TestFiles.h"
#include "Support/TestHome.h"
#include "UI/Core/AssetImage.h"

#include <gtest/gtest.h>

#include <set>

namespace tw {
namespace {

TEST(AssetImageTest, EveryNamedImageHasItsOwnSvgFile) {
    const AssetCatalog catalog(test::builtResourceRoot() / "Assets");
    std::set<std::filesystem::path> files;
    for (std::string_view name : assetImageNames()) {
        const auto path = catalog.imagePath(name);
        ASSERT_TRUE(path) << "no image for \"" << name << "\"";
        // The insert fails when two names resolve to the same path, which a plain existence check
        // would miss.
        EXPECT_TRUE(files.insert(*path).second) << name;
        if (name == "overlay_scratch") { // a texture generated at build time, not an icon
            EXPECT_EQ(path->extension(), ".png");
            continue;
        }
        EXPECT_EQ(path->extension(), ".svg") << name;
        const std::string svg = test::readTextFile(*path);
        EXPECT_NE(svg.find("<svg"), std::string::npos) << name;
    }
    // Adding or removing a named image means changing this count too.
    EXPECT_EQ(files.size(), 53u);
    // The comma and space become one underscore in the file name.
    EXPECT_EQ(catalog.imagePath("Plus, Minus")->filename(), "Plus_Minus.svg");
    EXPECT_EQ(catalog.imagePath("Chevron Left"), std::nullopt);
}

} // namespace
} // namespace tw
