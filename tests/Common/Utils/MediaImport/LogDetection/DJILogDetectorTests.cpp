#include "Common/Utils/MediaImport/LogDetection/DJILogDetector.h"

#include "MovieBytes.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <random>

namespace tw::test {
namespace {

const Bytes ftyp = box("ftyp", text("isom"));
const Bytes sample = droneSample("DJI OsmoPocket3", {2, 4, 1}, 19);

// ftyp, then an mdat holding the sample, then a moov of the given tracks.
Bytes movie(std::initializer_list<Bytes> tracks, const Bytes& payload = sample) {
    return concat({ftyp, box("mdat", payload), box("moov", concat(tracks))});
}

const std::uint32_t sampleOffset = static_cast<std::uint32_t>(ftyp.size() + 8);

Bytes droneTrak(const Bytes& stszBox = stsz(static_cast<std::uint32_t>(sample.size()), 1),
                const Bytes& offsets = stco(sampleOffset), const Bytes& handler = hdlr("meta"),
                std::string_view format = "djmd") {
    return metadataTrak(handler, {stsd(format), stszBox, offsets});
}

Bytes videoTrak() { return metadataTrak(hdlr("vide"), {stsd("avc1"), stsz(100, 1), stco(0)}); }

TEST(DJIMetadataSample, TakesTheFirstSampleOfTheMetadataTrack) {
    const auto found = DJILogDetector::metadataSample(movie({videoTrak(), droneTrak()}));
    ASSERT_TRUE(found) << djiDetectErrorName(found.error());
    EXPECT_EQ(*found, sample);
}

TEST(DJIMetadataSample, RecognisesTheTrackByHandlerWhenTheFormatDiffers) {
    const auto found = DJILogDetector::metadataSample(
        movie({droneTrak(stsz(static_cast<std::uint32_t>(sample.size()), 1), stco(sampleOffset), hdlr("djmd"), "mett")}));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, sample);
}

TEST(DJIMetadataSample, PassesOverTracksWithoutSamples) {
    const Bytes empty = droneTrak(stsz(0, 0));
    EXPECT_EQ(DJILogDetector::metadataSample(movie({empty})).error(), DJIDetectError::noDJMDTrack);
    const auto later = DJILogDetector::metadataSample(movie({empty, droneTrak()}));
    ASSERT_TRUE(later);
    EXPECT_EQ(*later, sample);
}

TEST(DJIMetadataSample, PerSampleSizesUseTheFirstEntry) {
    const auto found = DJILogDetector::metadataSample(movie({droneTrak(stsz(0, 3, 5))}));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, Bytes(sample.begin(), sample.begin() + 5));
}

TEST(DJIMetadataSample, ChunkOffsetsPreferStcoAndFallBackToCo64) {
    const std::uint32_t size = static_cast<std::uint32_t>(sample.size());
    const Bytes both = metadataTrak(hdlr("meta"), {stsd("djmd"), stsz(size, 1), co64(0), stco(sampleOffset)});
    EXPECT_EQ(*DJILogDetector::metadataSample(movie({both})), sample);
    const Bytes shortStco = box("stco", concat({be32(0), be32(1)}));
    const Bytes fallback = metadataTrak(hdlr("meta"), {stsd("djmd"), stsz(size, 1), shortStco, co64(sampleOffset)});
    EXPECT_EQ(*DJILogDetector::metadataSample(movie({fallback})), sample);
}

TEST(DJIMetadataSample, Errors) {
    const std::uint32_t size = static_cast<std::uint32_t>(sample.size());
    struct Case {
        const char* name;
        Bytes file;
        DJIDetectError expected;
    };
    const Case cases[] = {
        {"no moov", concat({ftyp, box("mdat", sample)}), DJIDetectError::notAnMP4},
        {"moov after an overrunning box", concat({ftyp, boxHeader("mdat", 0xFFFFFF), box("moov", {droneTrak()})}),
         DJIDetectError::notAnMP4},
        {"empty file", Bytes{}, DJIDetectError::notAnMP4},
        {"only a video track", movie({videoTrak()}), DJIDetectError::noDJMDTrack},
        {"track without stbl", movie({box("trak", {box("mdia", {hdlr("meta")})})}), DJIDetectError::noDJMDTrack},
        {"no stsz", movie({metadataTrak(hdlr("meta"), {stsd("djmd"), stco(sampleOffset)})}),
         DJIDetectError::malformedContainer},
        {"short stsz", movie({metadataTrak(hdlr("meta"), {stsd("djmd"), box("stsz", Bytes(8, 0)), stco(sampleOffset)})}),
         DJIDetectError::malformedContainer},
        {"per-sample sizes in a 12-byte stsz", movie({droneTrak(stsz(0, 1))}), DJIDetectError::malformedContainer},
        {"first sample of size 0", movie({droneTrak(stsz(0, 1, 0))}), DJIDetectError::malformedContainer},
        {"no chunk offsets", movie({metadataTrak(hdlr("meta"), {stsd("djmd"), stsz(size, 1)})}),
         DJIDetectError::malformedContainer},
        {"co64 with its top bit set", movie({droneTrak(stsz(size, 1), co64(1ull << 63))}),
         DJIDetectError::malformedContainer},
        {"sample past the end", movie({droneTrak(stsz(size, 1), stco(0xFFFFFFF0))}), DJIDetectError::malformedContainer},
        {"sample larger than the file", movie({droneTrak(stsz(0xFFFFFFFF, 1))}), DJIDetectError::malformedContainer},
    };
    for (const Case& c : cases) {
        const auto result = DJILogDetector::metadataSample(c.file);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error(), c.expected) << c.name << ": " << djiDetectErrorName(result.error());
    }
    // A sample beyond the size any metadata sample has is not copied out.
    const auto huge = static_cast<std::uint32_t>(DJILogDetector::largestMetadataSample + 1);
    EXPECT_EQ(DJILogDetector::metadataSample(movie({droneTrak(stsz(huge, 1))}, Bytes(huge, 0))).error(),
              DJIDetectError::malformedContainer);
    const auto largest = static_cast<std::uint32_t>(DJILogDetector::largestMetadataSample);
    EXPECT_EQ(DJILogDetector::metadataSample(movie({droneTrak(stsz(largest, 1))}, Bytes(largest, 0)))->size(), largest);
    // A malformed metadata track ends the search; a good one after it is not used.
    EXPECT_EQ(DJILogDetector::metadataSample(movie({droneTrak(stsz(0, 1)), droneTrak()})).error(),
              DJIDetectError::malformedContainer);
}

TEST(DJIMetadataSample, TruncatedAndGarbledFilesFailCleanly) {
    const Bytes file = movie({videoTrak(), droneTrak()});
    for (std::size_t n = 0; n < file.size(); ++n) {
        const auto result = DJILogDetector::metadataSample(std::span(file.data(), n));
        if (result) {
            EXPECT_LE(result->size(), n) << n;
        }
    }
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        Bytes garbled = file;
        for (int k = 0; k < 4; ++k) garbled[random() % garbled.size()] = static_cast<std::uint8_t>(random());
        const auto result = DJILogDetector::metadataSample(garbled);
        if (result) {
            EXPECT_LE(result->size(), garbled.size());
        }
    }
}

TEST(DJIVideoInfo, ReadsModelAndColourModeAtTheModelsOwnPath) {
    struct Case {
        const char* name;
        Bytes sample;
        DJIVideoInfo expected;
    };
    const Bytes atAll = concat({pbBytes(1, pbBytes(1, pbText(10, "DJI Air3"))),
                                pbBytes(2, concat({pbBytes(2, pbBytes(3, pbVarint(1, 2))), pbBytes(4, pbVarint(1, 22))}))});
    const Case cases[] = {
        {"pocket 3", droneSample("DJI OsmoPocket3", {2, 4, 1}, 19), {"DJI OsmoPocket3", 19, DJILogProfile::dLogM}},
        {"pocket 4P", droneSample("DJI OsmoPocket4P", {2, 2, 3, 1}, 2), {"DJI OsmoPocket4P", 2, DJILogProfile::dLog}},
        {"O4P", droneSample("DJI O4P", {2, 2, 4, 1}, 19), {"DJI O4P", 19, DJILogProfile::dLogM}},
        {"listed model reads only its own path", droneSample("DJI Mini4 Pro", {2, 4, 1}, 19), {"DJI Mini4 Pro", {}, {}}},
        {"unknown model prefers 2.4.1 to 2.2.3.1", atAll, {"DJI Air3", 22, DJILogProfile::dLog2}},
        {"unknown model falls back to 2.2.3.1", droneSample("DJI Air3", {2, 2, 3, 1}, 19), {"DJI Air3", 19, DJILogProfile::dLogM}},
        {"no model", pbBytes(2, pbBytes(2, pbBytes(4, pbVarint(1, 19)))), {{}, 19, DJILogProfile::dLogM}},
        {"colour mode of no log profile", droneSample("DJI OsmoPocket3", {2, 4, 1}, 7), {"DJI OsmoPocket3", 7, {}}},
        {"model of the wrong wire type", pbBytes(1, pbBytes(1, pbVarint(10, 3))), {}},
        {"blank model", pbBytes(1, pbBytes(1, pbText(10, std::string_view(" \0\n", 3)))), {}},
        {"empty", Bytes{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(DJILogDetector::videoInfo(c.sample), c.expected) << c.name;
}

TEST(DJIVideoInfo, ModelIsTrimmedAndInvalidUTF8Replaced) {
    using namespace std::string_view_literals;
    const Bytes padded =
        concat({pbBytes(1, pbBytes(1, pbText(10, " DJI Mini4 Pro\0\n"sv))),
                pbBytes(2, concat({pbBytes(4, pbVarint(1, 19)), pbBytes(2, pbBytes(3, pbVarint(1, 22)))}))});
    const DJIVideoInfo info = DJILogDetector::videoInfo(padded);
    EXPECT_EQ(info.model, "DJI Mini4 Pro");
    EXPECT_EQ(info.colorMode, 22u);  // its own path only, though 2.4.1 is present
    EXPECT_EQ(info.profile, DJILogProfile::dLog2);

    const Bytes invalid = pbBytes(1, pbBytes(1, pbBytes(10, Bytes{'D', 0xFF, 'J', 0xE2, 0x82, 'I', 0xF0, 0x9F, 0x98, 0x80})));
    EXPECT_EQ(DJILogDetector::videoInfo(invalid).model, "D\xEF\xBF\xBDJ\xEF\xBF\xBDI\xF0\x9F\x98\x80");
}

TEST(DJILogDetectorDetect, ReadsAFileAndReportsFileErrors) {
    TemporaryDirectory folder;
    writeBytes(folder / "drone.mp4", movie({videoTrak(), droneTrak()}));
    const auto info = DJILogDetector::detect(folder / "drone.mp4");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->profile, DJILogProfile::dLogM);

    const auto missing = DJILogDetector::detect(folder / "missing.mp4");
    ASSERT_FALSE(missing);
    ASSERT_TRUE(std::holds_alternative<FileError>(missing.error()));
    EXPECT_EQ(std::get<FileError>(missing.error()).code, FileErrorCode::notFound);
    EXPECT_FALSE(DJILogDetector::detect(folder.path()));

    writeBytes(folder / "empty.mp4", {});
    const auto empty = DJILogDetector::detect(folder / "empty.mp4");
    ASSERT_FALSE(empty);
    EXPECT_EQ(std::get<DJIDetectError>(empty.error()), DJIDetectError::notAnMP4);
}

} // namespace
} // namespace tw::test
