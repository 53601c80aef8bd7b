/*
 * Checks how a picture size is chosen for an export: first the plain fitting into a quality's box,
 * then the rules that add codec limits and the encoder's own answer. Several tests walk a table of
 * cases and compare whole sizes exactly. The encoder is a fake that looks only at the longer side,
 * so the results do not depend on the machine. Copies of one fake share a single log of questions,
 * so a test can read what was asked after the rules object is gone.
 */
#include "FakeEncoders.h"

#include "Video/ExportOptions/ExportSizeRules.h"
#include "Video/ExportOptions/VideoQualityFitting.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace tw {
// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads sit in tw beside their
// types; in tw::test they would be missed.
void PrintTo(const VideoSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
void PrintTo(VideoQuality q, std::ostream* os) { *os << codingName(q); }
} // namespace tw

namespace tw::test {
namespace {

using Q = VideoQuality;
using C = ProExportCodec;
constexpr double kLimit = ExportSizeRules::kHEVCMaxPictureSize;

struct FitCase {
    Q quality;
    // Longest side allowed, whichever way the picture is turned; nullopt sets no cap.
    std::optional<double> cap;
    VideoSize source;
    VideoSize expected;
};

// For 4000 x 3000 in the 2560 x 1440 box the height decides: 1440 / 3000 = 0.48, and 4000 * 0.48 =
// 1920. Rounding down alone would turn a side of 1 into 0, so 2 is the least a usable source gets.
TEST(VideoQualityFitting, FitsIntoTheBoxWithoutUpscalingThenCapsAndRoundsToEven) {
    const FitCase cases[] = {
        {Q::p1080, 1920, {1920, 1080}, {1920, 1080}},  // already the box
        {Q::p720, 1280, {1080, 1920}, {720, 1280}},    // portrait uses the portrait box
        {Q::p1080, 1920, {1919, 1079}, {1918, 1078}},  // inside: kept, sides rounded down to even
        {Q::p4K, 3840, {3841, 2161}, {3840, 2160}},    // scaled to 3839.2 x 2160, snapped to the box
        {Q::p2K, 3840, {4000, 3000}, {1920, 1440}},    // 4:3 fits by height
        {Q::p4K, 3840, {7680, 4320}, {3840, 2160}},
        {Q::original, 3840, {8192, 4608}, {3840, 2160}},  // the cap keeps the source aspect
        {Q::original, 3840, {4320, 7680}, {2160, 3840}},
        {Q::original, std::nullopt, {8192, 4608}, {8192, 4608}},
        {Q::p540, 960, {3, 1}, {2, 2}},                 // sides of 1 and 3 become 2
        {Q::original, std::nullopt, {0, 5}, {0, 5}},   // unusable: unchanged, unrounded
        {Q::p1080, 1920, {-4, 7}, {-4, 7}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(fittedSize(c.quality, c.cap, c.source), c.expected)
            << codingName(c.quality) << " " << c.source.width << "x" << c.source.height;
}

// Original sits in the middle of the first list, so simply taking the last entry would give p720
// and fail.
TEST(VideoQualityFitting, DefaultQualityIsOriginalWhenListedElseTheLast) {
    const std::vector<Q> withOriginal{Q::p540, Q::original, Q::p720};
    const std::vector<Q> without{Q::p540, Q::p720};
    EXPECT_EQ(bestAvailable(withOriginal), Q::original);
    EXPECT_EQ(bestAvailable(without), Q::p720);
    EXPECT_EQ(bestAvailable(std::vector<Q>{}), std::nullopt);
}

struct SizeCase {
    const char* name;
    FakeEncoders encoders;
    C codec;
    VideoSize source;
    VideoSize expected;
};

// Only the HEVC limit changes. A limit of 0 makes the fake refuse every picture with a positive
// side.
FakeEncoders hevcUpTo(double longSide) {
    FakeEncoders e;
    e.hevcLongSide = longSide;
    return e;
}

TEST(ExportSizeRules, LargestExportSizePerCodecAndEncoder) {
    // The 10000 x 5000 source meets only the side cap: 8192 x 4096 is 33.6 Mpx, already under the
    // HEVC area limit.
    const SizeCase cases[] = {
        // 8192 x 4608 is 37.7 Mpx: HEVC scales it by sqrt(limit / area) to 7961.2 x 4478.2.
        {"hevc, 8K encoder", {}, C::hevc, {8192, 4608}, {7960, 4478}},
        {"hevc, encoder to 4096", hevcUpTo(4096), C::hevc, {8192, 4608}, {4096, 2304}},
        {"hevc, encoder to 4K only", hevcUpTo(3840), C::hevc, {8192, 4608}, {3838, 2160}},
        {"hevc, 10K source capped at 8192", {}, C::hevc, {10000, 5000}, {8192, 4096}},
        {"h264 capped at 4096", {}, C::h264, {8192, 4608}, {4096, 2304}},
        {"proRes has no picture limit", {}, C::proRes, {8192, 4608}, {8192, 4608}},
        {"hevc portrait", {}, C::hevc, {4608, 8192}, {4478, 7960}},
        {"4K needs no encoder answer", hevcUpTo(0), C::hevc, {3840, 2160}, {3840, 2160}},
        {"unusable size", {}, C::hevc, {0, 0}, {0, 0}},
    };
    for (const SizeCase& c : cases) {
        const VideoSize size = c.encoders.rules().maxExportSize(c.codec, c.source);
        EXPECT_EQ(size, c.expected) << c.name;
        // ProRes keeps 8192 x 4608, which is over the HEVC area limit, so the area check must stay
        // with HEVC.
        if (c.codec == C::hevc) {
            EXPECT_LE(size.area(), kLimit) << c.name;
        }
    }
}

TEST(ExportSizeRules, TheHEVCPictureLimitIsCheckedByTheEncoderAfterScaling) {
    FakeEncoders encoders;
    // The returned size is ignored here; the call is made for the question it leaves in the log.
    encoders.rules().maxExportSize(C::hevc, {8192, 4608});
    EXPECT_EQ(*encoders.asked, std::vector<std::string>{"hevc-7960x4478@30"});

    FakeEncoders small = hevcUpTo(4096);
    small.rules().maxExportSize(C::hevc, {8192, 4608});
    // Every long side above 4096 is refused in turn, and the first accepted size ends the search.
    // The whole log is compared, so an extra, missing or reordered question fails. The outer
    // parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(*small.asked, (std::vector<std::string>{"hevc-7960x4478@30", "hevc-7680x4320@30", "hevc-6144x3456@30",
                                                      "hevc-5760x3240@30", "hevc-5120x2880@30",
                                                      "hevc-4096x2304@30"}));
}

TEST(ExportSizeRules, TargetSizesPerQualityAndCodec) {
    // The rules hold their own copy of the temporary fake, so they outlive it.
    const ExportSizeRules rules = FakeEncoders{}.rules();
    const VideoSize eightK{8192, 4608};
    EXPECT_EQ(rules.targetSize(Q::p540, C::hevc, eightK), (VideoSize{960, 540}));
    EXPECT_EQ(rules.targetSize(Q::p1080, C::h264, eightK), (VideoSize{1920, 1080}));
    EXPECT_EQ(rules.targetSize(Q::p2K, C::hevc, eightK), (VideoSize{2560, 1440}));
    EXPECT_EQ(rules.targetSize(Q::p4K, C::proRes, eightK), (VideoSize{3840, 2160}));
    EXPECT_EQ(rules.targetSize(Q::original, C::h264, eightK), (VideoSize{4096, 2304}));
    EXPECT_EQ(rules.targetSize(Q::original, C::hevc, eightK), (VideoSize{7960, 4478}));
    EXPECT_EQ(rules.targetSize(Q::p1080, C::hevc, {0, 1080}), (VideoSize{0, 1080}));

    // Unlike targetSize, standardSize takes no codec and holds even original to the 4K box,
    // without enlarging a smaller source.
    EXPECT_EQ(rules.standardSize(Q::original, eightK), (VideoSize{3840, 2160}));
    EXPECT_EQ(rules.standardSize(Q::original, {1920, 1080}), (VideoSize{1920, 1080}));
    EXPECT_EQ(rules.standardSize(Q::p2K, {3840, 2160}), (VideoSize{2560, 1440}));
    EXPECT_EQ(rules.standardSize(Q::p720, {1080, 1920}), (VideoSize{720, 1280}));
}

struct OfferCase {
    VideoSize source;
    bool standard;
    std::vector<Q> expected;
};

// A quality that would equal the source is left out, since original already covers it: 1920 x 1080
// gets no p1080. The order matters too, because bestAvailable falls back to the last entry, which
// is p4K for a standard export beyond 4K.
TEST(ExportSizeRules, QualitiesOfferedForStandardAndProExports) {
    const OfferCase cases[] = {
        {{1920, 1080}, true, {Q::p540, Q::p720, Q::original}},
        {{1920, 1080}, false, {Q::p540, Q::p720, Q::original}},
        {{1080, 1920}, true, {Q::p540, Q::p720, Q::original}},
        {{3840, 2160}, false, {Q::p540, Q::p720, Q::p1080, Q::p2K, Q::original}},
        {{3840, 2160}, true, {Q::p540, Q::p720, Q::p1080, Q::p2K, Q::original}},
        // Beyond 4K the standard list ends at p4K (no original); the pro list keeps original.
        {{8192, 4608}, true, {Q::p540, Q::p720, Q::p1080, Q::p2K, Q::p4K}},
        {{8192, 4608}, false, {Q::p540, Q::p720, Q::p1080, Q::p2K, Q::p4K, Q::original}},
        // Small sources: nothing is clearly smaller than the source.
        {{640, 360}, true, {Q::original}},
        {{640, 360}, false, {Q::original}},
        {{0, 0}, true, {Q::original}},
        {{1920, -1}, false, {Q::original}},
    };
    const ExportSizeRules rules = FakeEncoders{}.rules();
    for (const OfferCase& c : cases)
        EXPECT_EQ(rules.available(c.source, c.standard), c.expected)
            << c.source.width << "x" << c.source.height << (c.standard ? " standard" : " pro");
}

// The encoder question takes int sides, and 3e9 is above 2147483647. If it wrapped to a negative
// width, the longer side would be 2 and the fake would accept it, so the refusal has to come
// before the conversion.
TEST(ExportSizeRules, SidesBeyondTheIntegerRangeAreNeverEncodable) {
    const ExportSizeRules rules = FakeEncoders{}.rules();
    EXPECT_FALSE(rules.canEncode(C::hevc, {3e9, 2}, 30));
    EXPECT_TRUE(rules.canEncode(C::hevc, {4000, 2000}, 30));
}

} // namespace
} // namespace tw::test
