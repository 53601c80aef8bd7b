#include "ClipFactory.h"
#include "FastEncoders.h"
#include "MediaTestSupport.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaReader.h"
#include "Video/ProExport.h"
#include "Video/StandardExport.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

constexpr int kFrames = 15;

// Where the first frame's red corner shows, read back as a player decodes it
// (before any matrix a player might still apply).
test::RedCorners firstFrameRedCorners(const Asset& asset) {
    auto reader = *MediaReader::make(asset);
    auto output = *reader->addVideoOutput(asset.tracks(MediaType::video).front().trackID, {});
    reader->startReading();
    const auto frame = output->copyNextFrame();
    return frame ? test::redCorners(frame->pixels) : test::RedCorners{};
}

// A phone's portrait clip: 128 x 64 coded, its matrix turning it a quarter
// clockwise; the red corner, coded top left, shows at the top right.
class RotatedSourceExport : public test::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        test::ClipSpec recipe;
        recipe.width = 128;
        recipe.height = 64;
        recipe.frameCount = kFrames;
        recipe.audio = true;
        recipe.transform = AffineTransform{0, 1, -1, 0, 64, 0};
        recipe.frames = [](int) { return test::cornerMarkedFrame(128, 64); };
        ASSERT_TRUE(test::writeClip(file("portrait.mov"), recipe));
        source_ = Asset::open(file("portrait.mov")).value();
    }

    // Upright pixels and no matrix left to turn them again.
    void expectUpright(const std::filesystem::path& movie) {
        auto exported = Asset::open(movie);
        ASSERT_TRUE(exported) << exported.error().description();
        const AssetTrack video = exported->tracks(MediaType::video).front();
        EXPECT_EQ(video.naturalSize.width, 64);
        EXPECT_EQ(video.naturalSize.height, 128);
        EXPECT_TRUE(video.preferredTransform.isIdentity());
        const test::RedCorners red = firstFrameRedCorners(*exported);
        EXPECT_TRUE(red.topRight);
        EXPECT_FALSE(red.topLeft);
        EXPECT_NEAR(exported->duration().seconds(), kFrames / 30.0, 1.0 / 30);
        EXPECT_EQ(exported->tracks(MediaType::audio).size(), 1u);
    }

    std::optional<Asset> source_;
    std::shared_ptr<LutLoader> loader_ = std::make_shared<LutLoader>();
};

TEST_F(RotatedSourceExport, TheProExportWritesItUpright) {
    for (const ProExportCodec codec : {ProExportCodec::hevc, ProExportCodec::proRes}) {
        SCOPED_TRACE(std::string(rawValue(codec)));
        ProExportRequest request;
        request.settings.codec = codec;
        request.settings.resolution = VideoQuality::original;
        const auto done = exportPro(loader_, *source_, file("pro.mov"), request, nullptr, {}, test::fastEncoders());
        ASSERT_TRUE(done) << done.error().error.errorDescription().value_or("");
        expectUpright(file("pro.mov"));
    }
}

TEST_F(RotatedSourceExport, TheStandardExportWritesItUpright) {
    StandardExportRequest request;
    request.quality = VideoQuality::original;
    const auto done = exportStandard(loader_, *source_, file("standard.mov"), request, {}, {}, test::fastEncoders());
    ASSERT_TRUE(done) << done.error().description;
    expectUpright(file("standard.mov"));
}

// The crop is drawn on the upright picture, so it is applied after the turn:
// the right half of the upright frame is the half with the corner.
TEST_F(RotatedSourceExport, TheCropIsTakenFromTheUprightPicture) {
    StandardExportRequest request;
    request.quality = VideoQuality::original;
    request.grade.crop.rect = {0.5, 0, 0.5, 1};
    const auto done = exportStandard(loader_, *source_, file("cropped.mov"), request, {}, {}, test::fastEncoders());
    ASSERT_TRUE(done) << done.error().description;
    auto exported = *Asset::open(file("cropped.mov"));
    const AssetTrack video = exported.tracks(MediaType::video).front();
    EXPECT_EQ(video.naturalSize.width, 32);
    EXPECT_EQ(video.naturalSize.height, 128);
    EXPECT_TRUE(firstFrameRedCorners(exported).topRight);
}

} // namespace
} // namespace tw
