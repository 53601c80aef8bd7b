#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Media/ColorTags.h"
#include "Video/H264BitDepth.h"
#include "Video/NominalFrameRate.h"
#include "Video/VideoExportColorMetadataLoading.h"

#include <cmath>

namespace tw::test {
namespace {

std::string s(std::string_view v) { return std::string(v); }

struct ClipCase {
    const char* name;
    VideoCodec codec;
    int bitDepth;
    MediaTime frameDuration;
    ColorTagSet tags;
    VideoExportColorMetadata expected;
    bool hdr;
};

class ColorMetadataFromClips : public MediaTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ColorMetadataFromClips, ReadsTagsDepthAndFrameRate) {
    const ClipCase& c = GetParam();
    ClipSpec recipe;
    recipe.codec = c.codec;
    recipe.bitDepth = c.bitDepth;
    recipe.frameDuration = c.frameDuration;
    recipe.frameCount = 4;
    recipe.colorTags = c.tags;
    const auto path = file(std::string(c.name) + ".mov");
    ASSERT_TRUE(writeClip(path, recipe));
    auto metadata = loadVideoExportColorMetadata(path);
    ASSERT_TRUE(metadata);
    EXPECT_EQ(*metadata, c.expected);
    EXPECT_EQ(metadata->isHDR(), c.hdr);
    auto asset = Asset::open(path);
    ASSERT_TRUE(asset);
    EXPECT_NEAR(nominalFrameRate(*asset), 1.0 / c.frameDuration.seconds(), 0.01);
}

const MediaTime k30 = MediaTime::make(1, 30);
ColorTagSet tags(std::string_view p, std::string_view t, std::string_view m) { return {s(p), s(t), s(m), false}; }
VideoExportColorMetadata meta(std::string_view p, std::string_view t, std::string_view m, bool hfr, bool tenBit) {
    return {s(p), s(t), s(m), hfr, tenBit};
}

INSTANTIATE_TEST_SUITE_P(
    Clips, ColorMetadataFromClips,
    ::testing::Values(
        ClipCase{"hevcPQ", VideoCodec::hevc, 10, k30,
                 tags(ColorPrimaries::ITU_R_2020, TransferFunction::SMPTE_ST_2084_PQ, YCbCrMatrix::ITU_R_2020),
                 meta(ColorPrimaries::ITU_R_2020, TransferFunction::SMPTE_ST_2084_PQ, YCbCrMatrix::ITU_R_2020, false, true),
                 true},
        ClipCase{"hevcHLG", VideoCodec::hevc, 10, k30,
                 tags(ColorPrimaries::ITU_R_2020, TransferFunction::ITU_R_2100_HLG, YCbCrMatrix::ITU_R_2020),
                 meta(ColorPrimaries::ITU_R_2020, TransferFunction::ITU_R_2100_HLG, YCbCrMatrix::ITU_R_2020, false, true),
                 true},
        ClipCase{"hevc8bit", VideoCodec::hevc, 8, k30,
                 tags(ColorPrimaries::ITU_R_709_2, TransferFunction::ITU_R_709_2, YCbCrMatrix::ITU_R_709_2),
                 meta(ColorPrimaries::ITU_R_709_2, TransferFunction::ITU_R_709_2, YCbCrMatrix::ITU_R_709_2, false, false),
                 false},
        ClipCase{"proRes", VideoCodec::proRes, 10, k30,
                 tags(ColorPrimaries::ITU_R_709_2, TransferFunction::ITU_R_709_2, YCbCrMatrix::ITU_R_709_2),
                 meta(ColorPrimaries::ITU_R_709_2, TransferFunction::ITU_R_709_2, YCbCrMatrix::ITU_R_709_2, false, true),
                 false},
        ClipCase{"h264at60", VideoCodec::h264, 8, MediaTime::make(1, 60), {}, {}, false},
        ClipCase{"h264at120", VideoCodec::h264, 8, MediaTime::make(1, 120), {},
                 VideoExportColorMetadata{std::nullopt, std::nullopt, std::nullopt, true, false}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

FormatDescription description(std::string subType, std::map<std::string, std::vector<std::uint8_t>> atoms = {}) {
    FormatDescription d;
    d.mediaType = MediaType::video;
    d.mediaSubType = std::move(subType);
    d.extensionAtoms = std::move(atoms);
    return d;
}

// An 'avcC' record holding one parameter set.
std::vector<std::uint8_t> avcC(std::uint8_t profile, std::vector<std::uint8_t> sps) {
    std::vector<std::uint8_t> record{1, profile, 0, 0x1F, 0xFF, 0xE1, 0, static_cast<std::uint8_t>(sps.size())};
    for (const std::uint8_t b : sps) record.push_back(b);
    return record;
}

TEST(ColorMetadataDepth, ReadsTheDepthFromWhatTheDescriptionCarries) {
    struct Case {
        const char* name;
        FormatDescription d;
        bool expected;
    };
    FormatDescription declared = description("avc1", {{"avcC", avcC(110, {0x67, 0x6E, 0, 0x1F, 0xA6})}});
    declared.bitsPerComponent = 8;
    std::vector<std::uint8_t> hvcC10(23, 0xF8);  // luma depth bits zero...
    hvcC10[1] = 0x01;                            // ...Main profile
    hvcC10[17] = 0xFA;                           // but bit depth luma minus 8 = 2
    const Case cases[] = {
        {"the declared depth wins", declared, false},
        {"prores", description("apcn"), true},
        {"h264 high 8-bit", description("avc1", {{"avcC", avcC(100, {0x67, 0x64, 0, 0x1F, 0xA8})}}), false},
        {"h264 high 10 from its parameter set", description("avc1", {{"avcC", avcC(110, {0x67, 0x6E, 0, 0x1F, 0xA6})}}), true},
        {"h264 damaged set, high 10 profile", description("avc1", {{"avcC", avcC(110, {0x67, 0x6E})}}), true},
        {"h264 damaged set, high profile", description("avc1", {{"avcC", avcC(100, {0x67, 0x64})}}), false},
        {"hevc main 10", description("hvc1", {{"hvcC", {1, 0x02}}}), true},
        {"hevc luma depth", description("hvc1", {{"hvcC", hvcC10}}), true},
        {"hevc main", description("hvc1", {{"hvcC", {1, 0x01}}}), false},
        {"hevc without a record", description("hvc1"), false},
        {"other codec", description("mp4v"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isTenBit(c.d), c.expected) << c.name;
}

TEST(ColorMetadataDepth, ParsesSequenceParameterSets) {
    using Bytes = std::vector<std::uint8_t>;
    const std::pair<Bytes, std::optional<int>> cases[] = {
        {{0x67, 0x64, 0, 0x1F, 0xA8}, 8},   // high, 4:2:0, depth - 8 = 0
        {{0x64, 0, 0x1F, 0xA8}, 8},         // without the NAL header
        {{0x6E, 0, 0x1F, 0xA6}, 10},        // high 10
        {{0xF4, 0, 0x1F, 0x90, 0xC0}, 10},  // high 4:4:4: chroma 3 carries one more bit
        {{0x42, 0, 0x1E, 0x80}, 8},         // baseline carries no depth
        {{0x64, 0, 0x1F}, std::nullopt},    // runs out
        {{0x64, 0, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00}, std::nullopt},  // more than 31 leading zeros
    };
    for (const auto& [sps, depth] : cases) EXPECT_EQ(h264SequenceParameterSetBitDepth(sps), depth);
}

TEST(ColorMetadataTags, FirstTaggedDescriptionWinsAndUnknownMatricesAreMapped) {
    auto tagged = [](std::optional<std::string> p, std::optional<std::string> m, std::optional<int> bits) {
        FormatDescription d = description("hvc1");
        d.colorTags.colorPrimaries = std::move(p);
        d.colorTags.yCbCrMatrix = std::move(m);
        d.bitsPerComponent = bits;
        return d;
    };
    const auto bt2020 = makeVideoExportColorMetadata(
        std::vector{tagged(std::nullopt, std::nullopt, 8), tagged(s(ColorPrimaries::ITU_R_2020), "SMPTE_240M_1995", 10),
                    tagged(s(ColorPrimaries::ITU_R_709_2), std::nullopt, 8)},
        false);
    EXPECT_EQ(bt2020, (VideoExportColorMetadata{s(ColorPrimaries::ITU_R_2020), std::nullopt, s(YCbCrMatrix::ITU_R_2020),
                                                false, true}));
    const auto bt709 = makeVideoExportColorMetadata(
        std::vector{tagged(s(ColorPrimaries::ITU_R_709_2), "SMPTE_240M_1995", 8)}, true);
    EXPECT_EQ(bt709.yCbCrMatrix, s(YCbCrMatrix::ITU_R_709_2));
    EXPECT_TRUE(bt709.isHFR);
    const auto untagged =
        makeVideoExportColorMetadata(std::vector{tagged(std::nullopt, std::nullopt, 8), tagged(std::nullopt, std::nullopt, 10)}, false);
    EXPECT_EQ(untagged, (VideoExportColorMetadata{std::nullopt, std::nullopt, std::nullopt, false, true}));
}

} // namespace
} // namespace tw::test
