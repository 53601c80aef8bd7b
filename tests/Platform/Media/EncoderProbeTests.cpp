/*
 * Checks how an encoder probe turns trial encodes into capabilities. The first test injects a fake
 * trial and a fake name lookup and counts the trials to prove caching; the second uses a
 * default-constructed probe.
 */
#include "Platform/Media/EncoderCapabilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::test {
namespace {

TEST(EncoderProbe, AnswersComeFromTheTrialAndAreCachedPerKey) {
    std::vector<std::string> tried;
    EncoderProbe probe(
        [&](const VideoEncoderSettings& s) {
            // Logs each trial, so the length of the list shows whether a later question was
            // answered from the cache.
            tried.push_back(std::string(videoCodecName(s.codec)) + std::to_string(s.width) + "/" + std::to_string(s.bitDepth));
            // This fake HEVC encoder stops at 4096 wide and has no Main 10.
            return s.codec != VideoCodec::hevc || (s.width <= 4096 && s.bitDepth == 8);
        },
        [](const char* name) { return std::string(name) != "prores_ks"; });

    const EncoderCapabilities caps = probe.capabilities();
    EXPECT_TRUE(caps.hasHEVC);
    EXPECT_TRUE(caps.hasH264);
    EXPECT_FALSE(caps.hasProRes);
    EXPECT_TRUE(caps.hasAAC);
    EXPECT_FALSE(caps.supportsMain10Encode);
    EXPECT_EQ(caps.maxHEVCSize, (EncoderCapabilities::Size{4096, 2160}));
    // The fake accepts H.264 at every size, so this is the largest size the probe reports, whereas
    // HEVC above stops at the fake's limit.
    EXPECT_EQ(caps.maxH264Size, (EncoderCapabilities::Size{8192, 4320}));
    EXPECT_EQ(caps.maxProResSize, (EncoderCapabilities::Size{}));

    // Counted after the first capabilities call; any growth from here on means a repeated trial.
    const auto trials = tried.size();
    probe.capabilities();
    EXPECT_TRUE(probe.canEncode(VideoCodec::hevc, 4096, 2160, 30));
    EXPECT_EQ(tried.size(), trials);  // all cached
    EXPECT_FALSE(probe.canEncode(VideoCodec::proRes, 64, 64, 30));  // missing encoder: no trial
    EXPECT_EQ(tried.size(), trials);
}

TEST(EncoderProbe, ThisBuildOpensTheEncodersTheWriterUses) {
    EncoderProbe probe;
    EXPECT_TRUE(probe.canEncode(VideoCodec::hevc, 64, 48, 30, 10));
    EXPECT_TRUE(probe.canEncode(VideoCodec::h264, 64, 48, 30));
    EXPECT_TRUE(probe.canEncode(VideoCodec::proRes, 64, 48, 30));
    // Differs from the accepted H.264 request only in its last argument, the bit depth.
    EXPECT_FALSE(probe.canEncode(VideoCodec::h264, 64, 48, 30, 10));
}

} // namespace
} // namespace tw::test
