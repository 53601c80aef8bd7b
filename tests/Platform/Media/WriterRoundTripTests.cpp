#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/ColorTags.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace tw::test {
namespace {

struct RoundTripCase {
    const char* name;
    VideoCodec codec;
    int bitDepth;
    ProResProfile profile;
    const char* subType;
    int width;
    int height;
    MediaTime frameDuration;
    ColorTagSet tags;
    AffineTransform transform;
};

const ColorTagSet rec709{std::string(ColorPrimaries::ITU_R_709_2), std::string(TransferFunction::ITU_R_709_2),
                         std::string(YCbCrMatrix::ITU_R_709_2), std::nullopt};
const ColorTagSet pq2020{std::string(ColorPrimaries::ITU_R_2020), std::string(TransferFunction::SMPTE_ST_2084_PQ),
                         std::string(YCbCrMatrix::ITU_R_2020), std::nullopt};
const ColorTagSet hlgP3{std::string(ColorPrimaries::P3_D65), std::string(TransferFunction::ITU_R_2100_HLG),
                        std::string(YCbCrMatrix::ITU_R_709_2), std::nullopt};
const AffineTransform quarterTurn{0, 1, -1, 0, 48, 0};

class WriterRoundTrip : public MediaTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(WriterRoundTrip, TrackReadsBackAsWritten) {
    const RoundTripCase& c = GetParam();
    ClipSpec recipe;
    recipe.codec = c.codec;
    recipe.bitDepth = c.bitDepth;
    recipe.proResProfile = c.profile;
    recipe.width = c.width;
    recipe.height = c.height;
    recipe.frameDuration = c.frameDuration;
    recipe.frameCount = 12;
    recipe.colorTags = c.tags;
    recipe.transform = c.transform;
    recipe.metadata = {MetadataItem{"mdta", std::string(MetadataKey::quickTimeSoftware), "Tintwell 1.0", "software"}};
    const auto path = file(std::string(c.name) + ".mov");
    ASSERT_TRUE(writeClip(path, recipe)) << c.name;

    auto asset = Asset::open(path);
    ASSERT_TRUE(asset) << asset.error().description();
    const auto videos = asset->tracks(MediaType::video);
    ASSERT_EQ(videos.size(), 1u);
    const AssetTrack& track = videos[0];
    EXPECT_EQ(track.naturalSize, (MediaSize{double(c.width), double(c.height)}));
    EXPECT_NEAR(track.nominalFrameRate, 1.0 / c.frameDuration.seconds(), 0.01);
    const double expected = c.frameDuration.seconds() * recipe.frameCount;
    EXPECT_NEAR(asset->duration().seconds(), expected, c.frameDuration.seconds());
    EXPECT_NEAR(track.minFrameDuration.seconds(), c.frameDuration.seconds(), 1e-4);
    EXPECT_EQ(track.preferredTransform, c.transform);

    ASSERT_EQ(track.formatDescriptions.size(), 1u);
    const FormatDescription& format = track.formatDescriptions[0];
    EXPECT_EQ(format.mediaSubType, c.subType);
    EXPECT_EQ(format.colorTags.colorPrimaries, c.tags.colorPrimaries);
    EXPECT_EQ(format.colorTags.transferFunction, c.tags.transferFunction);
    EXPECT_EQ(format.colorTags.yCbCrMatrix, c.tags.yCbCrMatrix);
    EXPECT_EQ(format.bitsPerComponent, c.codec == VideoCodec::proRes ? 10 : c.bitDepth);
    if (c.codec == VideoCodec::hevc) {
        // The configuration record says Main 10 for 10-bit exports.
        ASSERT_TRUE(format.extensionAtoms.contains("hvcC"));
        const auto& hvcC = format.extensionAtoms.at("hvcC");
        ASSERT_GE(hvcC.size(), 2u);
        EXPECT_EQ((hvcC[1] & 0x1F) == 2, c.bitDepth == 10);
    }

    const auto& items = asset->metadata();
    const auto software = std::find_if(items.begin(), items.end(), [](const MetadataItem& i) {
        return i.keySpace == "mdta" && i.key == MetadataKey::quickTimeSoftware;
    });
    ASSERT_NE(software, items.end());
    EXPECT_EQ(software->value, "Tintwell 1.0");
    EXPECT_EQ(software->commonKey, "software");
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, WriterRoundTrip,
    ::testing::Values(
        RoundTripCase{"hevc8", VideoCodec::hevc, 8, {}, "hvc1", 64, 48, MediaTime::make(1, 30), rec709, {}},
        RoundTripCase{"hevc10", VideoCodec::hevc, 10, {}, "hvc1", 64, 48, MediaTime::make(1001, 30000), pq2020, quarterTurn},
        RoundTripCase{"h264", VideoCodec::h264, 8, {}, "avc1", 80, 48, MediaTime::make(1, 25), hlgP3, {}},
        RoundTripCase{"h264rotated", VideoCodec::h264, 8, {}, "avc1", 64, 48, MediaTime::make(1, 60), rec709, quarterTurn},
        RoundTripCase{"proResHQ", VideoCodec::proRes, 10, ProResProfile::proRes422HQ, "apch", 64, 48,
                      MediaTime::make(1, 24), pq2020, {}},
        RoundTripCase{"proRes422", VideoCodec::proRes, 10, ProResProfile::proRes422, "apcn", 64, 48,
                      MediaTime::make(1001, 24000), rec709, AffineTransform{-1, 0, 0, -1, 64, 48}}),
    [](const ::testing::TestParamInfo<RoundTripCase>& p) { return std::string(p.param.name); });

// The settings x264 names in the stream (a user-data message in the first frame).
// The encoder's own list of its options, which x264 and x265 both write into the stream.
std::string encoderOptions(const std::filesystem::path& movie) {
    std::ifstream in(movie, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto start = bytes.find("options: ");
    if (start == std::string::npos) return {};
    return bytes.substr(start, bytes.find('\0', start) - start) + " ";
}

int x264Threads(const std::string& options) {
    const auto at = options.find(" threads=");
    return at == std::string::npos ? 0 : std::stoi(options.substr(at + 9));
}

// The CPUs the calling thread may run on, and a set of the first `count` of them.
cpu_set_t allowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) CPU_SET(0, &set);
    return set;
}

cpu_set_t firstCpusOf(const cpu_set_t& allowed, int count) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&set) < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &set);
    return set;
}

// Left to itself at medium, x264 looks 40 frames ahead with one and a half
// frame threads per core of the machine, which at 1080p on 15 cores held over
// 1 GB. The writer looks at most 20 ahead on at most 16 frame threads, one and
// a half for each CPU the process may use; the faster presets keep their
// shorter lookahead. (The frame is tall enough that x264's own choice of
// threads would not be capped by its height.)
class WriterX264 : public MediaTest {};

TEST_F(WriterX264, LooksAtMost20FramesAheadOnAtMost16FrameThreadsOfTheAllowedCpus) {
    struct Case {
        const char* preset;
        bool mbTree; // x264 names its lookahead only when the macroblock tree uses it
        int cpus;    // the CPUs the writing thread may use; 0: all the test may use
    };
    const cpu_set_t allowed = allowedCpus();
    const int allowedCount = CPU_COUNT(&allowed);
    for (const Case c : {Case{"medium", true, 0}, Case{"veryslow", true, 0}, Case{"ultrafast", false, 0},
                         Case{"medium", true, 2}}) {
        if (c.cpus > allowedCount) continue;
        int cpus = c.cpus > 0 ? c.cpus : allowedCount;
        ClipSpec recipe;
        recipe.preset = c.preset;
        recipe.width = 320;
        recipe.height = 576;
        recipe.frameCount = 3;
        const auto path = file(std::string(c.preset) + std::to_string(c.cpus) + ".mov");
        bool written = false;
        // On a thread of its own, so the confinement ends with it; where the
        // system refuses it, the thread keeps every allowed CPU.
        std::thread([&] {
            const cpu_set_t confined = firstCpusOf(allowed, cpus);
            if (sched_setaffinity(0, sizeof(confined), &confined) != 0) cpus = allowedCount;
            written = writeClip(path, recipe).has_value();
        }).join();
        const int threads = std::min(16, cpus * 3 / 2);
        ASSERT_TRUE(written) << c.preset << " on " << cpus;
        const std::string options = encoderOptions(path);
        ASSERT_FALSE(options.empty()) << c.preset;
        EXPECT_EQ(x264Threads(options), threads) << c.preset << " on " << cpus << ": " << options;
        EXPECT_EQ(options.find(" rc_lookahead=20 ") != std::string::npos, c.mbTree) << c.preset << ": " << options;
    }
}

// x265 holds each frame it looks ahead at full size with a quarter-size copy:
// above 1080p its medium and slower presets look 15 frames ahead, not their
// own 20 or more, and 8 at 10 bits, whose samples take twice the bytes;
// smaller frames and the faster presets keep their own look.
class WriterX265 : public MediaTest {};

TEST_F(WriterX265, LooksAtMost15FramesAheadAbove1080p) {
    struct Case {
        const char* preset;
        int width, height;
        const char* lookahead;
        int bitDepth = 8;
    };
    for (const Case c : {Case{"medium", 1920, 1080, " rc-lookahead=20 "}, Case{"medium", 2560, 1440, " rc-lookahead=15 "},
                         Case{"slow", 2560, 1440, " rc-lookahead=15 "}, Case{"superfast", 2560, 1440, " rc-lookahead=10 "},
                         Case{"medium", 2560, 1440, " rc-lookahead=8 ", 10}, Case{"medium", 1920, 1080, " rc-lookahead=20 ", 10},
                         Case{"superfast", 2560, 1440, " rc-lookahead=10 ", 10}}) {
        ClipSpec recipe;
        recipe.codec = VideoCodec::hevc;
        recipe.preset = c.preset;
        recipe.width = c.width;
        recipe.height = c.height;
        recipe.bitDepth = c.bitDepth;
        recipe.frameCount = 10;
        const auto path = file(std::string(c.preset) + std::to_string(c.width) + "-" + std::to_string(c.bitDepth) + ".mov");
        const auto written = writeClip(path, recipe);
        ASSERT_TRUE(written.has_value()) << c.preset << " " << c.width << ": " << written.error().description();
        const std::string options = encoderOptions(path);
        EXPECT_NE(options.find(c.lookahead), std::string::npos)
            << c.preset << " " << c.width << " at " << c.bitDepth << " bits: " << options;
    }
}

// x265 dates the packets of a clip shorter than its B-frames' delay from a
// delay it never measured: one- and two-frame clips must still write, with
// every frame; a 1080p clip first leaves the 1440p encoder the memory in
// which that value broke the movie.
TEST_F(WriterX265, ClipsOfOneAndTwoFramesWrite) {
    struct Case {
        int width, height, frames;
    };
    for (const Case c : {Case{1920, 1080, 2}, Case{2560, 1440, 2}, Case{2560, 1440, 1}}) {
        const int frames = c.frames;
        ClipSpec recipe;
        recipe.codec = VideoCodec::hevc;
        recipe.preset = "medium";
        recipe.width = c.width;
        recipe.height = c.height;
        recipe.frameCount = frames;
        const auto path = file("short" + std::to_string(c.width) + "-" + std::to_string(frames) + ".mov");
        const auto written = writeClip(path, recipe);
        ASSERT_TRUE(written.has_value()) << frames << ": " << written.error().description();
        auto asset = Asset::open(path);
        ASSERT_TRUE(asset) << asset.error().description();
        EXPECT_NEAR(asset->duration().seconds(), frames * recipe.frameDuration.seconds(), 1e-3) << frames;
    }
}

} // namespace
} // namespace tw::test
