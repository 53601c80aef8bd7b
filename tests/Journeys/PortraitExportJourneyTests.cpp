// A clip filmed upright (stored turned, with a rotation tag) exported through each video export.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// An export plays upright at its true shape in one of two ways: its pixels
// were turned and no tag is left, or the tag was kept over untouched pixels.
// Both at once would play it turned twice.
void expectUpright(const fs::path& movie) {
    auto asset = Asset::open(movie);
    ASSERT_TRUE(asset.has_value()) << movie;
    const auto video = asset->tracks(MediaType::video);
    ASSERT_EQ(video.size(), 1u);
    const MediaSize stored = video[0].naturalSize;
    const AffineTransform& tag = video[0].preferredTransform;
    const bool quarterTurn = std::abs(tag.a) < 1e-6 && std::abs(tag.d) < 1e-6 && std::abs(std::abs(tag.b) - 1) < 1e-6;
    if (tag.isIdentity()) {
        EXPECT_NEAR(stored.width / stored.height, 180.0 / 320.0, 0.02) << movie << ": turned pixels are portrait";
    } else {
        EXPECT_TRUE(quarterTurn) << movie << ": a tag other than the clip's quarter turn";
        EXPECT_NEAR(stored.width / stored.height, 320.0 / 180.0, 0.02) << movie << ": a kept tag over turned pixels";
    }
}

struct PortraitCase {
    const char* name;
    const char* codecChip; // none: the standard export
};

class PortraitExportJourney : public ::testing::TestWithParam<PortraitCase> {};

TEST_P(PortraitExportJourney, TheExportPlaysUprightAtItsTrueShape) {
    const PortraitCase& c = GetParam();
    test::TestHome home;
    const fs::path videos = home.paths().videos();
    fs::create_directories(videos);
    const fs::path clip = videos / "Upright.mp4";
    test::ClipSpec recipe;
    recipe.width = 320;
    recipe.height = 180;
    recipe.frameCount = 30;
    // Stored landscape, shown portrait: a quarter turn, as a phone held upright records.
    recipe.transform = AffineTransform{0, 1, -1, 0, 180, 0};
    ASSERT_TRUE(test::writeClip(clip, recipe).has_value());

    const fs::path written = exportClipOnce(clip, c.codecChip ? QString::fromLatin1(c.codecChip) : QString());
    ASSERT_FALSE(written.empty());
    expectUpright(written);
}

INSTANTIATE_TEST_SUITE_P(Exports, PortraitExportJourney,
                         ::testing::Values(PortraitCase{"standard", nullptr}, PortraitCase{"prores", "ProRes"}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace tw::journey
