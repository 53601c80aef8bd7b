#include "FakeEncoders.h"

#include "Video/ExportOptions/ExportOptionRules.h"
#include "Video/ExportOptions/ExportOptionsTab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

namespace tw::test {
namespace {

using Q = VideoQuality;
using C = ProExportCodec;
using R = ExportOptionRules;

TEST(VideoQuality, CodingRankAndTables) {
    for (const Q q : allVideoQualities) EXPECT_EQ(videoQualityFromCoding(codingName(q)), q);
    EXPECT_EQ(videoQualityFromCoding("p8K"), Q::p1080);
    EXPECT_EQ(videoQualityFromCoding(""), Q::p1080);
    EXPECT_EQ(rank(Q::p2K), 3'686'400);
    EXPECT_EQ(rank(Q::original), 2'147'483'647);
    EXPECT_LT(Q::p4K, Q::original);
    EXPECT_EQ(defaultPixelArea(Q::original), 8'294'400);
    EXPECT_EQ(proResBitsPerFrame(Q::p720), 3'271'680);
    EXPECT_EQ(tableBitrate(Q::p2K, true), 45'000'000);

    EXPECT_EQ(proExportCodecFromRawValue("proRes"), C::proRes);
    EXPECT_EQ(proExportCodecFromRawValue("prores"), std::nullopt);
    EXPECT_EQ(exportOptionsTabFromRawValue("pro"), ExportOptionsTab::pro);
    EXPECT_EQ(exportOptionsTabFromRawValue("Pro"), std::nullopt);
}

TEST(VideoQuality, ReferenceBitrateFollowsTheAnchors) {
    struct Case {
        double pixels;
        bool high;
        double expected;
    };
    const Case cases[] = {
        {518'400, false, 4'000'000},    {8'294'400, true, 90'000'000},
        {259'200, false, 2'000'000},    // proportional below the first anchor
        {16'588'800, false, 120'000'000}, // and above the last
        {2'880'000, false, 23'000'000}, // halfway between 1080p and 2K
        {2'880'000, true, 34'500'000},  {921'600, true, 12'000'000},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(referenceBitrate(c.pixels, c.high), c.expected) << c.pixels;
    EXPECT_EQ(baseBitrate(2'073'600, false), referenceBitrate(2'073'600, false));
}

struct BitrateCase {
    const char* name;
    Q quality;
    std::int64_t fps;
    C codec;
    bool hdr;
    std::optional<VideoSize> size;
    std::int64_t expected;
};

TEST(ExportOptionRules, SuggestedBitrates) {
    const VideoSize hd{1920, 1080};
    const VideoSize uhd{3840, 2160};
    const BitrateCase cases[] = {
        {"1080p HEVC 24", Q::p1080, 24, C::hevc, false, hd, 14'400'000},
        {"1080p HEVC 25", Q::p1080, 25, C::hevc, false, hd, 14'720'000},
        {"1080p HEVC 30", Q::p1080, 30, C::hevc, false, hd, 16'000'000},
        {"1080p HEVC 60", Q::p1080, 60, C::hevc, false, hd, 24'000'000},
        {"1080p H.264 30", Q::p1080, 30, C::h264, false, hd, 25'600'000},
        {"1080p HEVC 48", Q::p1080, 48, C::hevc, false, hd, 22'400'000},
        {"4K HDR H.264 60 is capped", Q::p4K, 60, C::h264, true, uhd, 200'000'000},
        {"4K ProRes 60 is never capped", Q::p4K, 60, C::proRes, false, uhd, 1'766'707'200},
        {"p720 HEVC without a size", Q::p720, 30, C::hevc, false, std::nullopt, 8'000'000},
        {"p720 ProRes without a size", Q::p720, 30, C::proRes, false, std::nullopt, 98'150'400},
        {"original HDR without a size", Q::original, 30, C::hevc, true, VideoSize{0, 0}, 90'000'000},
        {"ProRes rate below 1 counts as 1", Q::p540, 0, C::proRes, false, std::nullopt, 1'840'320},
        // The 1080p box of a 4:3 source is 1440 x 1080: between the 720p and 1080p anchors.
        {"p1080 of a 4:3 source", Q::p1080, 30, C::hevc, false, VideoSize{2880, 2160}, 12'400'000},
    };
    const ExportSizeRules sizes = FakeEncoders{}.rules();
    for (const BitrateCase& c : cases)
        EXPECT_EQ(R::suggestedBitrate(c.quality, c.fps, c.codec, c.hdr, c.size, sizes), c.expected) << c.name;
}

TEST(ExportOptionRules, FrameRateFactorSteps) {
    const std::pair<std::int64_t, double> cases[] = {{1, 0.9},  {24, 0.9}, {25, 0.92}, {26, 1.0}, {40, 1.0},
                                                     {41, 1.4}, {55, 1.4}, {56, 1.5},  {240, 1.5}};
    for (const auto& [fps, factor] : cases) EXPECT_EQ(R::frameRateFactor(fps), factor) << fps;
}

TEST(ExportOptionRules, BitrateRange) {
    // 1080p30: 62,208,000 pixels a second; the minimum is 0.04 bit per pixel.
    EXPECT_EQ(R::bitrateRange(C::hevc, 2'073'600, 30, 16'000'000), (BitrateRange{2'488'320, 62'208'000}));
    // 2.5 x suggested above the pixel rate; capped at 200 Mb/s.
    EXPECT_EQ(R::bitrateRange(C::h264, 2'073'600, 30, 30'000'000), (BitrateRange{2'488'320, 75'000'000}));
    EXPECT_EQ(R::bitrateRange(C::hevc, 8'294'400, 60, 90'000'000), (BitrateRange{19'906'560, 200'000'000}));
    // A tiny frame: the floor, and the maximum at least 1 Mb/s above it.
    EXPECT_EQ(R::bitrateRange(C::hevc, 10'000, 1, 9'000), (BitrateRange{500'000, 1'500'000}));
    // ProRes has one rate.
    EXPECT_EQ(R::bitrateRange(C::proRes, 921'600, 30, 0), (BitrateRange{98'150'400, 98'150'400}));
}

ProExportSource source(VideoSize size, double fps = 30) {
    ProExportSource s;
    s.naturalSize = size;
    s.fps = fps;
    s.duration = 10;
    return s;
}

ProExportSettings request(C codec, Q resolution, std::int64_t bitrate = 0, bool followsSuggested = true,
                          bool followsMinimum = false) {
    return {codec, resolution, 0, bitrate, followsSuggested, followsMinimum};
}

constexpr ProExportCapabilities kAllCodecs{true, true, 3840.0 * 2160 * 60};

TEST(ExportOptionRules, SettingsKeepOnlyWhatTheSourceAndMachineOffer) {
    const ExportSizeRules sizes = FakeEncoders{}.rules();
    const auto settle = [&](ProExportSettings r, ProExportSource s, ProExportCapabilities caps = kAllCodecs) {
        return R::suggestedSettings(r, s, caps, sizes);
    };
    const ProExportSource uhd = source({3840, 2160});

    // No ProRes here: HEVC instead.
    EXPECT_EQ(settle(request(C::proRes, Q::p1080), uhd, {true, false, kAllCodecs.maxH264PixelsPerSecond}).codec,
              C::hevc);
    // H.264 beyond the encoder's pixel rate: HEVC; within it: kept.
    EXPECT_EQ(settle(request(C::h264, Q::p1080), uhd, {true, true, 1920.0 * 1080 * 30 - 1}).codec, C::hevc);
    EXPECT_EQ(settle(request(C::h264, Q::p1080), uhd).codec, C::h264);
    // At original, H.264 only when its size is the largest HEVC size.
    EXPECT_EQ(settle(request(C::h264, Q::original), source({8192, 4608})).codec, C::hevc);
    EXPECT_EQ(settle(request(C::h264, Q::original), uhd).codec, C::h264);
    EXPECT_EQ(settle(request(C::proRes, Q::original), source({8192, 4608})).codec, C::hevc);
    EXPECT_EQ(settle(request(C::proRes, Q::original), uhd).codec, C::proRes);

    // A resolution the source cannot offer falls back to the last offered one.
    EXPECT_EQ(settle(request(C::hevc, Q::p4K), source({1920, 1080})).resolution, Q::original);
    EXPECT_EQ(settle(request(C::hevc, Q::p720), source({1920, 1080})).resolution, Q::p720);
    // A source without a size offers nothing and gets p1080 at the table rate.
    const ProExportSettings unknown = settle(request(C::hevc, Q::original), source({0, 0}));
    EXPECT_EQ(unknown.resolution, Q::p1080);
    EXPECT_EQ(unknown.bitrate, 16'000'000);
}

TEST(ExportOptionRules, SettingsFrameRateIsTheSourcesRounded) {
    const ExportSizeRules sizes = FakeEncoders{}.rules();
    const std::pair<double, std::int64_t> cases[] = {{29.97, 30}, {23.5, 24}, {0.2, 1}, {-5, 1}, {NAN, 30}};
    for (const auto& [fps, expected] : cases)
        EXPECT_EQ(R::suggestedSettings(request(C::hevc, Q::p720), source({1920, 1080}, fps), kAllCodecs, sizes).fps,
                  expected)
            << fps;
}

TEST(ExportOptionRules, SettingsBitrateFollowsTheFlagsInsideTheRange) {
    const ExportSizeRules sizes = FakeEncoders{}.rules();
    const ProExportSource uhd = source({3840, 2160});
    const auto bitrate = [&](ProExportSettings r) { return R::suggestedSettings(r, uhd, kAllCodecs, sizes).bitrate; };
    // 1080p30 HEVC: suggested 16 Mb/s within 2,488,320 ... 62,208,000.
    EXPECT_EQ(bitrate(request(C::hevc, Q::p1080, 1, true)), 16'000'000);
    EXPECT_EQ(bitrate(request(C::hevc, Q::p1080, 1, false, true)), 2'488'320);
    EXPECT_EQ(bitrate(request(C::hevc, Q::p1080, 1, false, false)), 2'488'320);
    EXPECT_EQ(bitrate(request(C::hevc, Q::p1080, 1'000'000'000'000, false, false)), 62'208'000);
    EXPECT_EQ(bitrate(request(C::hevc, Q::p1080, 30'000'000, false, false)), 30'000'000);
    // ProRes always gets its one rate, whatever was asked.
    EXPECT_EQ(bitrate(request(C::proRes, Q::p1080, 5, false, false)), 220'838'400);

    const ProExportSettings settled = R::suggestedSettings(request(C::hevc, Q::p1080, 1, false, true), uhd, kAllCodecs, sizes);
    EXPECT_FALSE(settled.followsSuggested);
    EXPECT_TRUE(settled.followsMinimum);
}

TEST(ProExportSource, EstimatedBytesCountAudioAndDuration) {
    ProExportSource s = source({1920, 1080});
    EXPECT_EQ(s.estimatedBytes(16'000'000), 20'000'000);  // 16 Mb/s for 10 s
    s.hasAudio = true;
    EXPECT_EQ(s.estimatedBytes(16'000'000), 20'320'000);  // unknown audio rate: 256 kb/s
    s.audioBitsPerSecond = 128'000;
    EXPECT_EQ(s.estimatedBytes(16'000'000), 20'160'000);
    s.duration = 2.5;  // a trim of a quarter of the clip
    EXPECT_EQ(s.estimatedBytes(16'000'000), 5'040'000);
}

TEST(ExportOptionRules, StorageVerdictAndItsThreshold) {
    const std::int64_t estimate = 1'000'000'000;
    const std::int64_t threshold = 1'350'000'000;
    EXPECT_EQ(R::storageThreshold(estimate), threshold);
    EXPECT_EQ(R::storageStatus(estimate, estimate - 1), StorageStatus::full);
    EXPECT_EQ(R::storageStatus(estimate, estimate), StorageStatus::warning);
    EXPECT_EQ(R::storageStatus(estimate, threshold - 1), StorageStatus::warning);
    EXPECT_EQ(R::storageStatus(estimate, threshold), StorageStatus::ok);
}

TEST(ExportOptionRules, SliderMovesLogarithmicallyInSteps) {
    const std::int64_t low = 2'488'320;
    const std::int64_t high = 62'208'000;
    EXPECT_EQ(R::bitrateForSliderPosition(low, high, 0), 2'500'000);
    EXPECT_EQ(R::bitrateForSliderPosition(low, high, -3), 2'500'000);
    EXPECT_EQ(R::bitrateForSliderPosition(low, high, NAN), 2'500'000);
    EXPECT_EQ(R::bitrateForSliderPosition(low, high, 1), 62'200'000);
    EXPECT_EQ(R::bitrateForSliderPosition(low, high, 7), 62'200'000);
    const double mean = std::sqrt(double(low) * double(high));  // 12,441,600
    EXPECT_EQ(R::bitrateForSliderPosition(low, high, 0.5), std::llround(mean / 100'000) * 100'000);
}

TEST(ExportOptionRules, FreeSpaceOfTheNearestExistingFolder) {
    const auto tmp = std::filesystem::temp_directory_path();
    const auto direct = R::freeDiskSpace(tmp);
    ASSERT_TRUE(direct.has_value());
    EXPECT_GT(*direct, 0);
    EXPECT_TRUE(R::freeDiskSpace(tmp / "not" / "made" / "yet").has_value());
}

} // namespace
} // namespace tw::test
