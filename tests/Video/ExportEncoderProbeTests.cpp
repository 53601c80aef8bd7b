#include "Video/ExportEncoderProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tw::test {
namespace {

struct TrialLog {
    std::vector<std::string> tried;
};

// Encoders as a table: HEVC to 8192 wide with or without Main 10, H.264 up to
// a pixel rate, ProRes when present.
std::shared_ptr<EncoderProbe> fakeEncoders(std::shared_ptr<TrialLog> log, bool main10, double h264PixelRate,
                                           bool proRes) {
    return std::make_shared<EncoderProbe>(
        [=](const VideoEncoderSettings& s) {
            const double fps = 1.0 / s.frameDuration.seconds();
            log->tried.push_back(std::string(videoCodecName(s.codec)) + "-" + std::to_string(s.width) + "x" +
                                 std::to_string(s.height) + "@" + std::to_string(std::lround(fps)) + "/" +
                                 std::to_string(s.bitDepth));
            switch (s.codec) {
            case VideoCodec::hevc: return s.width <= 8192 && (s.bitDepth == 8 || main10);
            case VideoCodec::h264: return double(s.width) * s.height * fps <= h264PixelRate + 1;
            case VideoCodec::proRes: return true;
            }
            return false;
        },
        [=](const char* name) { return proRes || std::string(name) != "prores_ks"; });
}

TEST(ExportEncoderProbe, CapabilitiesFromTheProbeLadder) {
    struct Case {
        bool main10;
        double h264Rate;
        bool proRes;
        ProExportCapabilities expected;
    };
    const Case cases[] = {
        {true, 3840.0 * 2160 * 60, true, {true, true, 3840.0 * 2160 * 60}},
        {false, 3840.0 * 2160 * 30, false, {false, false, 3840.0 * 2160 * 30}},
        {true, 1920.0 * 1080 * 60, true, {true, true, 1920.0 * 1080 * 60}},
        {true, 1280.0 * 720 * 30, true, {true, true, 0}},  // below every probe
    };
    for (const Case& c : cases) {
        ExportEncoderProbe probe(fakeEncoders(std::make_shared<TrialLog>(), c.main10, c.h264Rate, c.proRes));
        EXPECT_EQ(probe.probe(), c.expected) << c.h264Rate;
    }
}

TEST(ExportEncoderProbe, ProbesOnceAndAnswersFromTheCache) {
    const auto log = std::make_shared<TrialLog>();
    ExportEncoderProbe probe(fakeEncoders(log, true, 3840.0 * 2160 * 60, true));
    const ProExportCapabilities first = probe.cached();
    const auto trials = log->tried.size();
    EXPECT_EQ(log->tried.front(), "h264-3840x2160@60/8");
    EXPECT_EQ(probe.cached(), first);
    EXPECT_EQ(log->tried.size(), trials);

    EXPECT_TRUE(probe.canEncode(ProExportCodec::hevc, 7680, 4320, 30));
    EXPECT_TRUE(probe.canEncode(ProExportCodec::hevc, 7680, 4320, 30));
    EXPECT_EQ(log->tried.size(), trials + 1);
    EXPECT_FALSE(probe.canEncode(ProExportCodec::hevc, 0, 4320, 30));
    EXPECT_EQ(log->tried.size(), trials + 1);  // nonsense sizes never reach an encoder
}

TEST(ExportEncoderProbe, ConcurrentFirstUsersShareOneProbe) {
    const auto log = std::make_shared<TrialLog>();
    ExportEncoderProbe probe(fakeEncoders(log, true, 3840.0 * 2160 * 60, true));
    std::vector<std::jthread> threads;
    std::atomic<int> agreed = 0;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] { agreed += probe.cached() == ProExportCapabilities{true, true, 3840.0 * 2160 * 60}; });
    threads.clear();
    EXPECT_EQ(agreed, 4);
    EXPECT_EQ(log->tried.size(), 3u);  // H.264 at its first rung, Main 10, ProRes
}

TEST(ExportEncoderProbe, LargestExportSizeWarmsEveryCodecsSizes) {
    const auto log = std::make_shared<TrialLog>();
    ExportEncoderProbe probe(fakeEncoders(log, true, 3840.0 * 2160 * 60, true));
    EXPECT_EQ(probe.largestExportSize({8192, 4608}), (VideoSize{3840, 2160}));
    const auto asked = [&](const std::string& key) {
        return std::ranges::find(log->tried, key) != log->tried.end();
    };
    EXPECT_TRUE(asked("hevc-7960x4478@30/8"));
    EXPECT_TRUE(asked("h264-4096x2304@30/8"));
    EXPECT_TRUE(asked("proRes-8192x4608@30/8"));
}

TEST(ExportEncoderProbe, ThisBuildOffersTheExportEncoders) {
    EXPECT_TRUE(EncoderProbe::encoderExists("libx265"));
    EXPECT_TRUE(EncoderProbe::encoderExists("libx264"));
    EXPECT_TRUE(EncoderProbe::encoderExists("prores_ks"));
    ExportEncoderProbe probe;
    const ProExportCapabilities capabilities = probe.cached();
    EXPECT_TRUE(capabilities.supportsMain10Encode);
    EXPECT_TRUE(capabilities.supportsProRes);
    EXPECT_EQ(capabilities.maxH264PixelsPerSecond, 3840.0 * 2160 * 60);
}

} // namespace
} // namespace tw::test
