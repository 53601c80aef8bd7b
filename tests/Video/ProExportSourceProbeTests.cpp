/*
 * Writes a short 10-bit HLG clip with audio and probes it twice, once turned and trimmed and once
 * whole, to show that size and duration follow the crop and trim.
 */
#include "Video/ProExportSourceProbe.h"

#include "ClipFactory.h"
#include "Platform/Media/ColorTags.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

TEST(ProExportSourceProbe, MeasuresSizeThroughTheCropRateTrimAndColour) {
    TemporaryDirectory folder;
    const auto clip = folder / "hlg.mov";
    ClipSpec recipe;
    recipe.codec = VideoCodec::hevc;
    recipe.bitDepth = 10;
    recipe.width = 96;
    recipe.height = 64;
    // 25 frames of 1/25 s make a clip of one second, so the trim below lies well inside it.
    recipe.frameDuration = MediaTime::make(1, 25);
    recipe.frameCount = 25;
    recipe.audio = true;
    recipe.colorTags = {std::string(ColorPrimaries::ITU_R_2020), std::string(TransferFunction::ITU_R_2100_HLG),
                      std::string(YCbCrMatrix::ITU_R_2020), false};
    ASSERT_TRUE(writeClip(clip, recipe).has_value());
    const auto asset = Asset::open(clip);
    ASSERT_TRUE(asset.has_value());

    CropState turned;
    turned.rotateQuarterTurn();
    // The second value is an end, not a length: 0.6 s minus 0.2 s gives the expected 0.4 s.
    const TrimRange trim{MediaTime::make(1, 5), MediaTime::make(3, 5)};
    const auto source = probeProExportSource(*asset, trim, turned);
    ASSERT_TRUE(source.has_value());
    // A quarter turn swaps the sides, so 96 by 64 is reported as 64 by 96.
    EXPECT_EQ(source->naturalSize, (VideoSize{64, 96}));
    EXPECT_NEAR(source->fps, 25.0, 1e-3);
    EXPECT_NEAR(source->duration, 0.4, 1e-9);
    EXPECT_TRUE(source->isHDR);
    EXPECT_TRUE(source->is10Bit);
    EXPECT_TRUE(source->hasAudio);
    ASSERT_TRUE(source->audioBitsPerSecond.has_value());
    EXPECT_GT(*source->audioBitsPerSecond, 0);

    const auto whole = probeProExportSource(*asset, std::nullopt, CropState::identity());
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->naturalSize, (VideoSize{96, 64}));
    EXPECT_NEAR(whole->duration, asset->duration().seconds(), 1e-9);
}

} // namespace
} // namespace tw::test
