// A clip exported once through each of the video exports, through the whole program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/ClipFactory.h"
#include "Support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

struct VideoExportCase {
    const char* name;
    const char* codecChip;  // none: the standard export
    const char* codecName;  // as the media layer reads it back
};

class VideoExportJourney : public ::testing::TestWithParam<VideoExportCase> {};

TEST_P(VideoExportJourney, OnePressWritesOneMovieWithItsCodecSizeDurationAndSound) {
    const VideoExportCase& c = GetParam();
    test::TestHome home;
    test::ClipSpec recipe;
    recipe.width = 640;
    recipe.height = 360;
    recipe.frameCount = 60;
    recipe.audio = true;
    const fs::path clip = writeClipInVideos(home, recipe, "Walk.mp4");
    ASSERT_FALSE(clip.empty());

    const fs::path written = exportClipOnce(clip, c.codecChip ? QString::fromLatin1(c.codecChip) : QString());
    ASSERT_FALSE(written.empty());
    auto asset = Asset::open(written);
    ASSERT_TRUE(asset.has_value()) << written;
    const auto video = asset->tracks(MediaType::video);
    const auto audio = asset->tracks(MediaType::audio);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(audio.size(), 1u) << "the sound is carried over";
    ASSERT_FALSE(video[0].formatDescriptions.empty());
    EXPECT_EQ(video[0].formatDescriptions[0].codecName, c.codecName);
    EXPECT_NEAR(asset->duration().seconds(), 2.0, 0.1);
    // The picture keeps the clip's shape.
    EXPECT_NEAR(video[0].naturalSize.width / video[0].naturalSize.height, 640.0 / 360.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoExportJourney,
                         ::testing::Values(VideoExportCase{"standard", nullptr, "h264"},
                                           VideoExportCase{"hevc", "HEVC", "hevc"},
                                           VideoExportCase{"h264", "H.264", "h264"},
                                           VideoExportCase{"prores", "ProRes", "prores"}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace tw::journey
