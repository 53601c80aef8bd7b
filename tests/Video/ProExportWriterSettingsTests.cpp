/*
 * Checks how a Pro export request becomes encoder settings, how those settings are tried on a
 * writer and which pixel format frames are read in. The validation tests pass in a callback that
 * plays the writer, so they can accept, refuse HLG or refuse everything; one test asks the live
 * check instead. A refusal leads to one retry with BT.709 tags, and the CrashReporter handed in
 * collects what was reported. The request and source builders describe the same 10-bit HLG clip,
 * and tests change single fields of them.
 */
#include "Video/ProExportWriterSettings.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Media/ColorTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::test {
namespace {

ColorTagSet hlgTags() {
    return {std::string(ColorPrimaries::ITU_R_2020), std::string(TransferFunction::ITU_R_2100_HLG),
            std::string(YCbCrMatrix::ITU_R_2020), std::nullopt};
}

ProExportVideoRequest hlgRequest() {
    ProExportVideoRequest request;
    request.codec = ProExportCodec::hevc;
    request.width = 3840;
    request.height = 2160;
    request.bitrate = 90'000'000;
    request.encode10Bit = true;
    request.colorProperties = hlgTags();
    return request;
}

// Matches hlgRequest in size and tags, so a test that alters one side knows what caused a change.
// The crash record quotes these facts next to the request's.
ProExportSourceFacts hlgSource() {
    ProExportSourceFacts facts;
    facts.croppedSize = {3840, 2160};
    facts.naturalSize = {3840, 2160};
    facts.nominalFrameRate = 29.97f;
    facts.colorMetadata = {std::string(ColorPrimaries::ITU_R_2020), std::string(TransferFunction::ITU_R_2100_HLG),
                           std::string(YCbCrMatrix::ITU_R_2020), false, true};
    facts.isWide = true;
    facts.baseLog = CurrentBaseLog::regular;
    return facts;
}

bool isBT709(const ColorTagSet& tags) {
    return tags.colorPrimaries == ColorPrimaries::ITU_R_709_2 && tags.transferFunction == TransferFunction::ITU_R_709_2 &&
           tags.yCbCrMatrix == YCbCrMatrix::ITU_R_709_2;
}

// Used as the writer's answer: true means accepted, so HLG is turned down and any other transfer
// function, BT.709 included, passes.
bool refusesHLG(const VideoEncoderSettings& s) { return s.colorTags.transferFunction != TransferFunction::ITU_R_2100_HLG; }

TEST(ProExportWriterSettings, SettingsPerCodec) {
    ProExportVideoRequest request = hlgRequest();
    // 1001/30000 s per frame is 29.97 fps, and 1.5 s of that is 44.96 frames, so the keyframe
    // interval must round to 45 rather than be cut to 44.
    request.frameDuration = MediaTime::make(1001, 30000);
    const VideoEncoderSettings hevc = makeProExportVideoSettings(request);
    EXPECT_EQ(hevc.codec, VideoCodec::hevc);
    EXPECT_EQ(hevc.width, 3840);
    EXPECT_EQ(hevc.height, 2160);
    EXPECT_EQ(hevc.bitDepth, 10);  // Main 10
    EXPECT_EQ(hevc.averageBitRate, 90'000'000);
    EXPECT_EQ(hevc.keyframeInterval, 45);  // 1.5 s at 29.97 fps
    EXPECT_EQ(hevc.colorTags, hlgTags());
    EXPECT_EQ(hevc.frameDuration, MediaTime::make(1001, 30000));

    request.encode10Bit = false;
    EXPECT_EQ(makeProExportVideoSettings(request).bitDepth, 8);  // Main

    request.codec = ProExportCodec::h264;
    request.encode10Bit = true;  // H.264 is always 8-bit High
    request.frameDuration = MediaTime::make(1, 24);
    const VideoEncoderSettings h264 = makeProExportVideoSettings(request);
    EXPECT_EQ(h264.codec, VideoCodec::h264);
    EXPECT_EQ(h264.bitDepth, 8);
    EXPECT_EQ(h264.keyframeInterval, 36);

    // The request still carries its bitrate of 90,000,000 and a frame duration of 1/24 s, yet both
    // the bitrate and the keyframe interval must come out as 0 for ProRes.
    request.codec = ProExportCodec::proRes;
    const VideoEncoderSettings proRes = makeProExportVideoSettings(request);
    EXPECT_EQ(proRes.codec, VideoCodec::proRes);
    EXPECT_EQ(proRes.proResProfile, ProResProfile::proRes422HQ);
    EXPECT_EQ(proRes.averageBitRate, 0);  // no compression properties
    EXPECT_EQ(proRes.keyframeInterval, 0);
}

TEST(ProExportWriterSettings, AnUntaggedSourceIsWrittenAsBT709) {
    ProExportVideoRequest request = hlgRequest();
    request.colorProperties = {};
    EXPECT_TRUE(isBT709(makeProExportVideoSettings(request).colorTags));
    // Missing tags are filled in one by one. A transfer function that is set stays HLG while the
    // empty primaries beside it become BT.709, so one known tag isn't lost.
    request.colorProperties.transferFunction = std::string(TransferFunction::ITU_R_2100_HLG);
    const ColorTagSet partly = makeProExportVideoSettings(request).colorTags;
    EXPECT_EQ(partly.colorPrimaries, ColorPrimaries::ITU_R_709_2);
    EXPECT_EQ(partly.transferFunction, TransferFunction::ITU_R_2100_HLG);
}

TEST(ProExportWriterSettings, AcceptedSettingsAreUsedAsTheyAreAndNothingIsReported) {
    CrashReporter reporter;
    const auto result = validateProExportVideoSettings(hlgRequest(), hlgSource(),
                                                       [](const VideoEncoderSettings&) { return true; }, reporter);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->settings.colorTags, hlgTags());
    EXPECT_FALSE(result->colorFellBackToBT709);
    EXPECT_TRUE(reporter.recentEntries().empty());
}

TEST(ProExportWriterSettings, AWriterRefusingHLGGetsBT709AndTheFallbackIsReported) {
    CrashReporter reporter;
    // Keeps the tags of each try in order, so the test can tell that HLG was offered first and
    // that exactly one more try followed.
    std::vector<ColorTagSet> asked;
    const auto result = validateProExportVideoSettings(
        hlgRequest(), hlgSource(),
        [&](const VideoEncoderSettings& s) {
            asked.push_back(s.colorTags);
            return refusesHLG(s);
        },
        reporter);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->colorFellBackToBT709);
    EXPECT_TRUE(isBT709(result->settings.colorTags));
    EXPECT_EQ(result->settings.bitDepth, 10);  // only the tags change
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], hlgTags());

    const auto entries = reporter.recentEntries();
    // One refusal makes two entries: a log line, then an error with the same code and the full
    // record.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["type"], "log");
    EXPECT_EQ(entries[0]["message"], "Pro export writer rejected video settings (code 1)");
    EXPECT_EQ(entries[1]["type"], "error");
    EXPECT_EQ(entries[1]["domain"], "ProExport.WriterSettings");
    EXPECT_EQ(entries[1]["code"], 1);
    const Json& record = entries[1]["userInfo"];
    // The count pins the whole set of keys, so a field added to or dropped from the record needs a
    // change here too. The values compared below are strings, numbers and flags included.
    EXPECT_EQ(record.size(), 15u);
    EXPECT_EQ(record["codec"], "hevc");
    EXPECT_EQ(record["bitrate"], "90000000");
    EXPECT_EQ(record["output_size"], "3840x2160");
    EXPECT_EQ(record["source_size"], "3840x2160");
    EXPECT_EQ(record["natural_size"], "3840x2160");
    EXPECT_EQ(record["source_transfer"], "ITU_R_2100_HLG");
    EXPECT_EQ(record["is_hdr"], "true");
    EXPECT_EQ(record["source_10bit"], "true");
    EXPECT_EQ(record["encode_10bit"], "true");
    EXPECT_EQ(record["is_wide"], "true");
    EXPECT_EQ(record["base_log"], "regular");
    // The record describes the refused settings, not the fallback.
    EXPECT_NE(record["video_settings"].get<std::string>().find("ITU_R_2100_HLG"), std::string::npos);
}

TEST(ProExportWriterSettings, RefusingBothEndsTheExportAndReportsCode2) {
    CrashReporter reporter;
    // Without colour metadata the source has no primaries to name, and the record must say nil
    // instead of leaving the key out.
    ProExportSourceFacts untagged = hlgSource();
    untagged.colorMetadata = {};
    const auto result = validateProExportVideoSettings(
        hlgRequest(), untagged, [](const VideoEncoderSettings&) { return false; }, reporter);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, ProExportError::Code::writerRejectedSettings);
    // Code 2 means both tries were refused, where code 1 still had a working fallback. The error
    // carries no text, so a caller must cope with an empty description.
    EXPECT_FALSE(result.error().errorDescription().has_value());
    const auto entries = reporter.recentEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]["message"], "Pro export writer rejected video settings (code 2)");
    EXPECT_EQ(entries[1]["code"], 2);
    EXPECT_EQ(entries[1]["userInfo"]["source_primaries"], "nil");
}

TEST(ProExportWriterSettings, TheLiveCheckOpensTheEncoderAndRefusesUnknownTags) {
    ProExportVideoRequest request = hlgRequest();
    // An encoder is really opened here, so small frames and a fast preset keep the test quick.
    request.width = 64;
    request.height = 48;
    VideoEncoderSettings settings = makeProExportVideoSettings(request);
    settings.preset = "ultrafast";
    EXPECT_TRUE(writerAcceptsVideoSettings(settings));
    settings.colorTags.transferFunction = "SomeFutureCurve";
    EXPECT_FALSE(writerAcceptsVideoSettings(settings));
    // Rebuilt to get rid of the unknown curve; otherwise that would cause the refusal and the odd
    // width would go untested.
    settings = makeProExportVideoSettings(request);
    settings.width = 63;  // odd sides cannot be 4:2:0
    EXPECT_FALSE(writerAcceptsVideoSettings(settings));
}

TEST(ProExportWriterSettings, GradedFramesAreReadAtTheSourcesDepthAndUngradedOnesAtTheEncoders) {
    // wideSource decides the depth of graded frames, the encoder that of ungraded ones. A 10-bit
    // source to H.264 shows both: yuv420p10 when graded, yuv420p when not, as H.264 is written in
    // 8 bits. ProRes counts as a 10-bit encoder even with encode10Bit false.
    struct Case {
        const char* name;
        ProExportCodec codec;
        bool encode10Bit;
        bool wideSource;
        bool graded;
        MediaPixelFormat expected;
    };
    const Case cases[] = {
        {"8-bit source to ProRes", ProExportCodec::proRes, false, false, true, MediaPixelFormat::yuv420p},
        {"10-bit source to H.264", ProExportCodec::h264, false, true, true, MediaPixelFormat::yuv420p10},
        {"10-bit source to HEVC Main 10", ProExportCodec::hevc, true, true, true, MediaPixelFormat::yuv420p10},
        {"ungraded to ProRes", ProExportCodec::proRes, false, false, false, MediaPixelFormat::yuv420p10},
        {"ungraded 10-bit source to H.264", ProExportCodec::h264, false, true, false, MediaPixelFormat::yuv420p},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProExportVideoRequest request = hlgRequest();
        request.codec = c.codec;
        request.encode10Bit = c.encode10Bit;
        ProExportSourceFacts source = hlgSource();
        source.isWide = c.wideSource;
        EXPECT_EQ(proExportReadFormat(request, source, c.graded), c.expected);
    }
}

TEST(ProExportError, NoSpaceSaysHowMuchToFree) {
    // Needed 1 GB, free 1 GB: the margin (15 % + 200 MB) is 350 MB short.
    const auto text = ProExportError::insufficientDiskSpace(1'000'000'000, 1'000'000'000).errorDescription();
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("350 MB"), std::string::npos) << *text;
    // 10 GB x 1.15 + 200 MB is 11.7 GB, all of it missing when nothing is free. At this size the
    // text gives GB instead of MB.
    const auto large = ProExportError::insufficientDiskSpace(10'000'000'000, 0).errorDescription();
    EXPECT_NE(large->find("11.7 GB"), std::string::npos) << *large;
}

} // namespace
} // namespace tw::test
