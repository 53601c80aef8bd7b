/*
 * Checks that the rate limits given to an encoder keep a clip within its promised bitrate over its
 * whole length. The budget is tested on its own first, then as it arrives in the writer settings
 * for each codec.
 */
#include "Video/ExportRateBudget.h"
#include "Video/ProExportWriterSettings.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The most a clip coded under the budget can take: the start fill plus the
// ceiling over its length (the VBV model both encoders follow).
double mostBits(const ExportRateBudget& b, double seconds) {
    // At 10 seconds, a fill of 1,000,000 bits and a ceiling of 15,000,000 would give 151,000,000
    // bits.
    return static_cast<double>(b.initialBufferBits) + static_cast<double>(b.maxBitRate) * seconds;
}

TEST(ExportRateBudget, ACodedClipStaysWithinTheRateOverItsLengthWithRoomForTheContainer) {
    const struct {
        std::int64_t promised;
        double seconds;
        double leastCeilingShare; // the ceiling is not lowered more than this
    } cases[] = {{16'000'000, 60, 0.97}, {16'000'000, 10, 0.89}, {500'000, 2, 0.7}, {60'000'000, 1, 0.78}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const ExportRateBudget b = ExportRateBudget::forClip(c.promised, c.seconds);
        EXPECT_EQ(b.averageBitRate, b.maxBitRate);
        EXPECT_LE(b.bufferBits, c.promised);
        EXPECT_LE(b.initialBufferBits, b.bufferBits);
        EXPECT_GT(b.initialBufferBits, 0);
        // The 64,000 bits, or 8,000 bytes, are kept for the container. For 500,000 bits per second
        // over 2 seconds, that leaves 936,000 of 1,000,000 bits for the start fill and the coded
        // frames.
        EXPECT_LE(mostBits(b, c.seconds) + 64'000, static_cast<double>(c.promised) * c.seconds);
        EXPECT_GE(static_cast<double>(b.maxBitRate), c.leastCeilingShare * static_cast<double>(c.promised));
    }
}

TEST(ExportRateBudget, AnUnknownLengthHoldsTheRateAndNoRateLeavesTheEncoderAlone) {
    // Without a length there is nothing to spread a start fill over, so the fill is zero and the
    // ceiling stays at the promise.
    EXPECT_EQ(ExportRateBudget::forClip(8'000'000, 0), (ExportRateBudget{8'000'000, 8'000'000, 8'000'000, 0}));
    EXPECT_EQ(ExportRateBudget::forClip(0, 10), ExportRateBudget{});
}

TEST(ExportRateBudget, TheWriterSettingsCarryTheBudgetAndProResItsRateAsACeiling) {
    ProExportVideoRequest request;
    request.width = 1920;
    request.height = 1080;
    request.bitrate = 16'000'000;
    request.seconds = 10;
    for (const ProExportCodec codec : {ProExportCodec::hevc, ProExportCodec::h264}) {
        request.codec = codec;
        const VideoEncoderSettings s = makeProExportVideoSettings(request);
        const ExportRateBudget expected = ExportRateBudget::forClip(16'000'000, 10);
        EXPECT_EQ((ExportRateBudget{s.averageBitRate, s.maxBitRate, s.bufferBits, s.initialBufferBits}), expected);
    }
    request.codec = ProExportCodec::proRes;
    // The length is still 10 seconds, yet ProRes gets this rate unlowered.
    request.bitrate = 220'838'400; // 3.55 bits per pixel at 1080p30
    const VideoEncoderSettings proRes = makeProExportVideoSettings(request);
    EXPECT_EQ(proRes.averageBitRate, 0);
    EXPECT_EQ(proRes.maxBitRate, 220'838'400);
}

} // namespace
} // namespace tw
