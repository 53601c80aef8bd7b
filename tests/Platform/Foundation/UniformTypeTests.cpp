/*
 * Maps file extensions and identifiers to types and checks how those types conform to one another.
 * Lookups by extension or identifier can come back empty, while the named types such as jpeg and
 * image are available directly. Conformance runs from the specific type to the general one.
 */
#include "Platform/Foundation/UniformType.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

TEST(UniformType, ClassifiesFileExtensionsInAnyCase) {
    struct Case {
        const char* extension;
        const char* identifier;
        bool image;
        bool movie;
    };
    // Several spellings lead to one type, and a leading dot is ignored. An extension with no
    // public type still succeeds: ".CUBE" becomes "dyn.cube", the lower-cased extension behind a
    // "dyn." prefix, which is data but neither image nor movie.
    const std::vector<Case> cases = {
        {"jpg", "public.jpeg", true, false},
        {"JPEG", "public.jpeg", true, false},
        {"png", "public.png", true, false},
        {"HEIC", "public.heic", true, false},
        {"heif", "public.heif", true, false},
        {"tif", "public.tiff", true, false},
        {"dng", "com.adobe.raw-image", true, false},
        {"MOV", "com.apple.quicktime-movie", false, true},
        {"mp4", "public.mpeg-4", false, true},
        {"m4v", "com.apple.m4v-video", false, true},
        {"cube", "dyn.cube", false, false},
        {".CUBE", "dyn.cube", false, false},
        {"json", "public.json", false, false},
    };
    for (const auto& c : cases) {
        const auto type = UniformType::fromFilenameExtension(c.extension);
        // Stops the test here on an empty result, because the checks below dereference it.
        ASSERT_TRUE(type) << c.extension;
        EXPECT_EQ(type->identifier(), c.identifier) << c.extension;
        EXPECT_EQ(type->conformsToImage(), c.image) << c.extension;
        EXPECT_EQ(type->conformsToMovie(), c.movie) << c.extension;
        EXPECT_TRUE(type->conforms(UniformType::data())) << c.extension;
    }
    EXPECT_FALSE(UniformType::fromFilenameExtension(""));
    EXPECT_FALSE(UniformType::fromFilenameExtension("tar/gz"));
}

TEST(UniformType, ConformanceIsTransitiveAndOneWay) {
    EXPECT_TRUE(UniformType::heic().conforms(UniformType::heif()));
    EXPECT_TRUE(UniformType::heic().conforms(UniformType::item()));
    EXPECT_FALSE(UniformType::heif().conforms(UniformType::heic()));
    EXPECT_FALSE(UniformType::image().conforms(UniformType::jpeg()));
    EXPECT_TRUE(UniformType::movie().conformsToMovie());
    EXPECT_FALSE(UniformType::fromFilenameExtension("cube")->conforms(UniformType::image()));
}

TEST(UniformType, PreferredExtensions) {
    // Both "jpg" and "jpeg" parse to this type, but only one is preferred for writing.
    EXPECT_EQ(UniformType::jpeg().preferredFilenameExtension(), "jpeg");
    EXPECT_EQ(UniformType::quickTimeMovie().preferredFilenameExtension(), "mov");
    EXPECT_EQ(UniformType::mpeg4Movie().preferredFilenameExtension(), "mp4");
    EXPECT_EQ(UniformType::fromFilenameExtension("CUBE")->preferredFilenameExtension(), "cube");
    // A general category has no extension of its own.
    EXPECT_FALSE(UniformType::image().preferredFilenameExtension());
    EXPECT_EQ(UniformType::fromIdentifier("public.png"), UniformType::png());
    // Unlike an unfamiliar extension, an unknown identifier gets no made-up type.
    EXPECT_FALSE(UniformType::fromIdentifier("public.unknown"));
}

} // namespace
} // namespace tw
