#include "Common/Utils/MediaImport/LogDetection/SourceLogDetection.h"

#include "ClipFactory.h"
#include "Common/Utils/MediaImport/LogDetection/Insta360LogDetection.h"
#include "MovieBytes.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <ostream>

namespace tw {
void PrintTo(CurrentBaseLog log, std::ostream* out) { *out << rawValue(log); }
} // namespace tw

namespace tw::test {
namespace {

FormatDescription describedWith(std::optional<std::string> logTransferFunction) {
    FormatDescription d;
    d.mediaType = MediaType::video;
    if (logTransferFunction) d.extensions[std::string(logTransferFunctionKey)] = *logTransferFunction;
    return d;
}

TEST(AppleLogProfile, ReadsTheLogTransferFunction) {
    struct Case {
        const char* name;
        std::optional<std::string> value;
        std::optional<CurrentBaseLog> expected;
    };
    const Case cases[] = {
        {"apple log", "com.apple.rec2020.apple-log", CurrentBaseLog::appleLog},
        {"apple log 2", "com.apple.apple-wide-gamut.apple-log", CurrentBaseLog::appleLog2},
        {"both names", "com.apple.apple-wide-gamut.apple-log com.apple.rec2020.apple-log", CurrentBaseLog::appleLog},
        {"substring", "x-com.apple.rec2020.apple-log-y", CurrentBaseLog::appleLog},
        {"case matters", "COM.APPLE.REC2020.APPLE-LOG", {}},
        {"other curve", "com.sony.slog3", {}},
        {"no extension", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(appleLogProfile(describedWith(c.value)), c.expected) << c.name;
    FormatDescription other = describedWith({});
    other.extensions["SomethingElse"] = "com.apple.rec2020.apple-log";
    EXPECT_FALSE(appleLogProfile(other));
}

// Clips written by the media layer, with the boxes each camera adds injected.
class SourceLogDetection : public ::testing::Test {
protected:
    TemporaryDirectory folder;

    int clips = 0;

    std::filesystem::path clip(const std::string& name, bool audio = false) {
        const auto file = folder / (std::to_string(++clips) + "-" + name);
        ClipSpec recipe;
        recipe.frameCount = 3;
        recipe.audio = audio;
        const auto written = writeClip(file, recipe);
        EXPECT_TRUE(written) << (written ? "" : written.error().description());
        return file;
    }

    static Asset open(const std::filesystem::path& file) {
        auto asset = Asset::open(file);
        EXPECT_TRUE(asset) << (asset ? "" : asset.error().description());
        return std::move(*asset);
    }
};

TEST_F(SourceLogDetection, AppleLogFromTheSampleEntry) {
    for (const auto& [value, expected] : {std::pair{appleLogTransferFunction, CurrentBaseLog::appleLog},
                                          std::pair{appleLog2TransferFunction, CurrentBaseLog::appleLog2}}) {
        const auto file = clip("apple.mov");
        addSampleEntryExtension(file, box("logs", text(value)));
        const Asset asset = open(file);
        EXPECT_EQ(detectAppleLog(asset), expected) << value;
        EXPECT_EQ(detectBaseLog(asset), expected) << value;
    }
}

TEST_F(SourceLogDetection, AnOrdinaryClipEndsInTheDroneStagesError) {
    const Asset asset = open(clip("phone.mov", true));
    EXPECT_FALSE(detectAppleLog(asset));
    const auto log = detectBaseLog(asset);
    ASSERT_FALSE(log);
    ASSERT_TRUE(std::holds_alternative<DJIDetectError>(log.error()));
    EXPECT_EQ(std::get<DJIDetectError>(log.error()), DJIDetectError::noDJMDTrack) << description(log.error());
}

TEST_F(SourceLogDetection, FileStagesInOrder) {
    const Bytes insta = concat({Bytes{0x12, 19}, text("Insta360 Luna Ultra"), Bytes{0xB2, 0x01, 5}, text("I_Log"),
                                text(insta360TrailerMarker)});
    const std::string xml = "<NonRealTimeMeta><Group name=\"CameraUnitMetadataSet\">"
                            "<Item name=\"CaptureGammaEquation\" value=\"s-log3-cine\"/></Group></NonRealTimeMeta>";

    const auto action = clip("action.mp4");
    appendBytes(action, insta);
    EXPECT_EQ(detectBaseLog(open(action)), CurrentBaseLog::lunaUltra);

    const auto sony = clip("sony.mp4");
    appendBytes(sony, box("meta", text(xml)));
    EXPECT_EQ(detectBaseLog(open(sony)), CurrentBaseLog::sonySLog3Cine);

    // The trailer's stage comes first.
    const auto both = clip("both.mp4");
    appendBytes(both, concat({box("meta", text(xml)), insta}));
    EXPECT_EQ(detectBaseLog(open(both)), CurrentBaseLog::lunaUltra);

    // A trailer without a model is passed over for the XML stage.
    const auto noModel = clip("nomodel.mp4");
    appendBytes(noModel, concat({box("meta", text(xml)), Bytes{0xB2, 0x01, 5}, text("I_Log"), text(insta360TrailerMarker)}));
    EXPECT_EQ(detectBaseLog(open(noModel)), CurrentBaseLog::sonySLog3Cine);
}

TEST_F(SourceLogDetection, DroneProfiles) {
    struct Case {
        std::uint64_t colorMode;
        CurrentBaseLog expected;
    };
    for (const Case& c : {Case{19, CurrentBaseLog::dLogM}, Case{22, CurrentBaseLog::pocket4DLog2},
                          Case{2, CurrentBaseLog::pocket4DLog}, Case{5, CurrentBaseLog::regular}}) {
        const auto file = clip("drone.mp4");
        addDroneTrack(file, droneSample("DJI OsmoPocket3", {2, 4, 1}, c.colorMode));
        const auto log = detectBaseLog(open(file));
        ASSERT_TRUE(log) << description(log.error());
        EXPECT_EQ(*log, c.expected) << c.colorMode;
    }
}

TEST_F(SourceLogDetection, NoVideoTrackIsRegular) {
    // The trailer would name a profile, but without a video track no file stage runs.
    const auto file = clip("sound.m4a", true);
    removeVideoTrack(file);
    appendBytes(file, concat({Bytes{0x12, 19}, text("Insta360 Luna Ultra"), Bytes{0xB2, 0x01, 5}, text("I_Log"),
                              text(insta360TrailerMarker)}));
    const Asset asset = open(file);
    ASSERT_TRUE(asset.tracks(MediaType::video).empty());
    ASSERT_FALSE(asset.tracks(MediaType::audio).empty());
    EXPECT_EQ(detectBaseLog(asset), CurrentBaseLog::regular);
    EXPECT_FALSE(detectAppleLog(asset));
}

} // namespace
} // namespace tw::test
