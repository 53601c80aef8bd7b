/*
 * Checks the table that maps a video quality to an export preset, and the render size, bitrate and
 * quality list that follow from it. The encoder probe runs on canned answers, so the results don't
 * depend on the encoders of the machine.
 */
#include "Video/StandardExportPreset.h"

#include "ClipFactory.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <memory>

namespace tw::test {
namespace {

using Q = VideoQuality;

// HEVC to 8192 wide; H.264 only up to `h264Width`.
ExportEncoderProbe encoders(int h264Width = 4096) {
    // The first callback decides by codec and width, the second says yes to any name. A width
    // limit of 0 therefore turns H.264 off completely.
    return ExportEncoderProbe(std::make_shared<EncoderProbe>(
        [=](const VideoEncoderSettings& s) {
            return s.codec == VideoCodec::h264 ? s.width <= h264Width : s.width <= 8192;
        },
        [](const char*) { return true; }));
}

TEST(StandardExportPreset, OneTableForTheQualityListAndTheExport) {
    EXPECT_EQ(StandardExportPreset::forQuality(Q::p540).name, "960x540");
    EXPECT_EQ(StandardExportPreset::forQuality(Q::p1080).codec, ProExportCodec::h264);
    EXPECT_EQ(StandardExportPreset::forQuality(Q::p2K).name, "HEVC3840x2160");
    EXPECT_EQ(StandardExportPreset::forQuality(Q::p4K), StandardExportPreset::forQuality(Q::p2K));
    EXPECT_EQ(StandardExportPreset::forQuality(Q::original), StandardExportPreset::highestQuality());

    // With true as the second argument the quality doesn't decide: p720 for a 1280x720 clip still
    // gives the highest preset.
    EXPECT_EQ(StandardExportPreset::forExport(Q::p720, true, {1280, 720}), StandardExportPreset::highestQuality());
    // With false, original goes by the clip's size, in either orientation. 2560x1440 is past the
    // 1920x1080 box, so it takes the highest preset.
    EXPECT_EQ(StandardExportPreset::forExport(Q::original, false, {1920, 1080}).name, "1920x1080");
    EXPECT_EQ(StandardExportPreset::forExport(Q::original, false, {1080, 1920}).name, "1920x1080");
    EXPECT_EQ(StandardExportPreset::forExport(Q::original, false, {2560, 1440}), StandardExportPreset::highestQuality());
}

TEST(StandardExportPreset, TheBoxBoundsTheRenderSizeAndNeverUpscales) {
    const StandardExportPreset& p720 = StandardExportPreset::forQuality(Q::p720);
    EXPECT_EQ(p720.renderSize({1920, 1080}), (VideoSize{1280, 720}));
    EXPECT_EQ(p720.renderSize({1080, 1920}), (VideoSize{720, 1280}));  // turned for portrait
    EXPECT_EQ(p720.renderSize({640, 360}), (VideoSize{640, 360}));
    // The tighter side decides: 720/1080 = 0.667 is below 1280/1440 = 0.889, so both sides shrink
    // by 0.667 to 960x720.
    EXPECT_EQ(p720.renderSize({1440, 1080}), (VideoSize{960, 720}));
    EXPECT_EQ(StandardExportPreset::highestQuality().renderSize({7680, 4320}), (VideoSize{7680, 4320}));
}

TEST(StandardExportPreset, BitrateIsTheSuggestedOneForThePresetCodec) {
    ExportEncoderProbe probe = encoders();
    const ExportSizeRules rules = probe.sizeRules();
    // 1080p30 SDR: 16 Mb/s for HEVC, x 1.6 for the H.264 preset.
    EXPECT_EQ(StandardExportPreset::forQuality(Q::p1080).bitrate(Q::p1080, 30, false, {1920, 1080}, rules), 25'600'000);
    EXPECT_EQ(StandardExportPreset::highestQuality().bitrate(Q::p1080, 30, false, {1920, 1080}, rules), 16'000'000);
    // 12.8 Mb/s is 8 Mb/s x 1.6: the rate follows the 720p output, not the 1080p source.
    EXPECT_EQ(StandardExportPreset::forQuality(Q::p720).bitrate(Q::p720, 30, false, {1920, 1080}, rules), 12'800'000);
}

TEST(StandardExportPreset, QualitiesOfAClipFollowItsSizeAndTheEncoders) {
    TemporaryDirectory folder;
    const auto clip = folder / "clip.mov";
    ClipSpec recipe;
    recipe.width = 1280;
    recipe.height = 720;
    recipe.frameCount = 2;
    recipe.codec = VideoCodec::h264;
    ASSERT_TRUE(writeClip(clip, recipe).has_value());
    const auto asset = Asset::open(clip);
    ASSERT_TRUE(asset.has_value());

    // 1.5 x 921,600 is 1,382,400 pixels, short of the 2,073,600 of 1920x1080.
    ExportEncoderProbe probe = encoders();
    // 1.5 x 921,600 reaches p720's rank but not p1080's.
    EXPECT_EQ(exportSessionQualities(*asset, probe), (std::vector<Q>{Q::p540, Q::p720}));
    // Without an H.264 encoder big enough, only the HEVC presets write; none
    // is close enough to the size, so the first writable quality stands alone.
    ExportEncoderProbe hevcOnly = encoders(0);
    EXPECT_EQ(exportSessionQualities(*asset, hevcOnly), (std::vector<Q>{Q::p2K}));
}

} // namespace
} // namespace tw::test
