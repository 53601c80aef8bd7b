/*
 * Exports a hard-to-compress clip through the pro and standard paths and compares the size on disk
 * with the estimate made from the source and the bitrate. The fixture writes, opens and probes the
 * clip before each test. Fake encoders answer the questions about size, while the exports
 * themselves run the real encoders at a fast preset.
 */
#include "ClipFactory.h"
#include "FastEncoders.h"
#include "MediaTestSupport.h"

#include "Platform/Media/Asset.h"
#include "Video/ExportOptions/ExportOptionRules.h"
#include "Video/ExportOptions/FakeEncoders.h"
#include "Video/ProExport.h"
#include "Video/ProExportSourceProbe.h"
#include "Video/StandardExport.h"
#include "Video/StandardExportPreset.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Two seconds of grain in every pixel: an average bitrate alone runs twice
// past its promise on such a clip.
class DetailedClipExport : public test::MediaTest {
protected:
    // The order is fixed, as the probe needs the opened asset. A failed assertion here keeps
    // GoogleTest from running the test body, which dereferences both optionals.
    void SetUp() override {
        MediaTest::SetUp();
        ASSERT_TRUE(test::writeClip(file("grain.mov"), test::grainClip(320, 180, 60)));
        asset_ = Asset::open(file("grain.mov")).value();
        source_ = probeProExportSource(*asset_, std::nullopt, CropState{});
        ASSERT_TRUE(source_);
    }

    // file_size throws when the file is missing, so callers first assert that the export
    // succeeded.
    std::int64_t writtenBytes(const std::string& name) const { return std::filesystem::file_size(file(name)); }

    // Within the estimate, yet using most of it: the promise is kept by the
    // encoder's rate control, not by starving the picture.
    void expectWithin(const std::string& name, std::int64_t estimate) const {
        const std::int64_t written = writtenBytes(name);
        EXPECT_LE(written, estimate) << name;
        // An estimate of 4,000,000 bytes accepts files from 2,000,001 to 4,000,000 bytes.
        EXPECT_GT(written, estimate / 2) << name;
    }

    std::optional<Asset> asset_;
    std::optional<ProExportSource> source_;
    ExportSizeRules sizes_ = test::FakeEncoders{}.rules();
    std::shared_ptr<LutLoader> loader_ = std::make_shared<LutLoader>();
};

TEST_F(DetailedClipExport, AProExportStaysWithinItsEstimate) {
    const ProExportCapabilities machine{true, true, 3840.0 * 2160 * 60};
    for (const ProExportCodec codec : {ProExportCodec::hevc, ProExportCodec::h264, ProExportCodec::proRes}) {
        const std::string name = std::string(rawValue(codec)) + ".mov";
        const ProExportSettings settings = ExportOptionRules::suggestedSettings(
            {codec, VideoQuality::original, 30, 16'000'000, true, false}, *source_, machine, sizes_);
        // A suggestion that switched codec would test one codec twice under another's name.
        ASSERT_EQ(settings.codec, codec);
        ProExportRequest request;
        request.settings = settings;
        const auto done = exportPro(loader_, *asset_, file(name), request, nullptr, {}, test::fastEncoders());
        ASSERT_TRUE(done) << done.error().error.errorDescription().value_or("");
        // The estimate uses the suggested bitrate, which need not be the 16,000,000 passed in.
        expectWithin(name, source_->estimatedBytes(settings.bitrate));
    }
}

TEST_F(DetailedClipExport, AStandardExportStaysWithinTheEstimateOfItsPreset) {
    // Worked out before the export from the same quality and source, so the estimate does not lean
    // on the written file.
    const StandardExportOutput written =
        StandardExportPreset::output(VideoQuality::original, source_->naturalSize,
                                     ExportOptionRules::roundedFrameRate(source_->fps), false, false, sizes_);
    EXPECT_EQ(written.codec, ProExportCodec::h264); // a small clip goes through the 1080p preset
    StandardExportRequest request;
    request.quality = VideoQuality::original;
    const auto done = exportStandard(loader_, *asset_, file("standard.mov"), request, {}, {}, test::fastEncoders());
    ASSERT_TRUE(done) << done.error().description;
    expectWithin("standard.mov", source_->estimatedBytes(written.bitrate));
}

} // namespace
} // namespace tw
