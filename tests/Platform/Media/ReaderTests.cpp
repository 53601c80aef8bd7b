/*
 * Writes small movie clips and reads them back through MediaReader, checking the frames, audio and
 * status that come out. The tests open a clip as an Asset, make a reader on it and add outputs by
 * track ID. Where reading follows, the outputs are added before startReading, then pulled until
 * they hand over nothing more. An empty pull alone does not tell how reading ended, so the
 * reader's status is checked as well: completed, failed or cancelled. Frames carry their index in
 * the picture, which readFrameIndex gets back, so order and seeking are judged from decoded
 * pixels.
 */
#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Media/MediaReader.h"

#include <fstream>

namespace tw::test {
namespace {

class ReaderTest : public MediaTest {
protected:
    // Writes the recipe under the fixture's path for that name and hands back the opened asset, so
    // a test can go straight to making a reader.
    Asset clip(const std::string& name, ClipSpec recipe) {
        const auto path = file(name);
        EXPECT_TRUE(writeClip(path, recipe));
        auto asset = Asset::open(path);
        EXPECT_TRUE(asset);
        return *asset;
    }
    static int videoTrackID(const Asset& asset) { return asset.tracks(MediaType::video).at(0).trackID; }
};

// The name does double duty: it becomes the clip's file name and the suffix of the test's name.
// GoogleTest accepts only letters, digits and underscores there and refuses duplicates.
struct DrainCase {
    const char* name;
    VideoCodec codec;
    MediaTime frameDuration;
    MediaPixelFormat format;
    int decoderThreads = 0;
};

// Joins the clip helpers with GetParam(), so one test body runs once for each DrainCase listed
// below.
class ReaderDrain : public ReaderTest, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(ReaderDrain, GivesEveryFrameInOrderThenCompletes) {
    const DrainCase& c = GetParam();
    ClipSpec recipe;
    recipe.codec = c.codec;
    recipe.frameDuration = c.frameDuration;
    recipe.frameCount = 15;
    const Asset asset = clip(std::string(c.name) + ".mov", recipe);
    auto reader = MediaReader::make(asset);
    ASSERT_TRUE(reader);
    VideoOutputSettings settings{c.format};
    settings.decoderThreads = c.decoderThreads;
    auto output = (*reader)->addVideoOutput(videoTrackID(asset), settings);
    ASSERT_TRUE(output);
    ASSERT_TRUE((*reader)->startReading());

    int expected = 0;
    while (auto frame = (*output)->copyNextFrame()) {
        EXPECT_EQ(frame->pixels.format, c.format);
        EXPECT_EQ(readFrameIndex(frame->pixels), expected);
        // Times are exact multiples of the frame duration, not rounded seconds: at 1001/30000,
        // frame 3 must show at 3003/30000.
        EXPECT_EQ(frame->presentationTime, c.frameDuration * expected);
        // The last frame is left out because the reader may or may not know yet that nothing
        // follows it. Completion is asserted only after the pull that comes back empty.
        if (expected < recipe.frameCount - 1) {
            EXPECT_EQ((*reader)->status(), MediaReaderStatus::reading);
        }
        ++expected;
    }
    // The loop also ends when a frame is missing at the tail, so the count is what shows that all
    // 15 arrived.
    EXPECT_EQ(expected, recipe.frameCount);
    EXPECT_EQ((*reader)->status(), MediaReaderStatus::completed);
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, ReaderDrain,
    ::testing::Values(DrainCase{"h264", VideoCodec::h264, MediaTime::make(1001, 30000), MediaPixelFormat::bgra8},
                      DrainCase{"hevc", VideoCodec::hevc, MediaTime::make(1, 25), MediaPixelFormat::nv12},
                      DrainCase{"proRes", VideoCodec::proRes, MediaTime::make(1, 24), MediaPixelFormat::rgbaHalf},
                      // A bounded decoder still hands every frame over in order.
                      DrainCase{"h264TwoDecoderThreads", VideoCodec::h264, MediaTime::make(1, 30),
                                MediaPixelFormat::yuv420p, 2},
                      DrainCase{"hevcOneDecoderThread", VideoCodec::hevc, MediaTime::make(1, 30),
                                MediaPixelFormat::yuv420p, 1}),
    [](const ::testing::TestParamInfo<DrainCase>& p) { return std::string(p.param.name); });

TEST_F(ReaderTest, StaysReadingUntilEveryOutputIsDrained) {
    ClipSpec recipe;
    recipe.audio = true;
    const Asset asset = clip("av.mov", recipe);
    auto reader = MediaReader::make(asset);
    auto video = (*reader)->addVideoOutput(videoTrackID(asset), {});
    auto audio = (*reader)->addAudioOutput(asset.tracks(MediaType::audio).at(0).trackID,
                                           AudioOutputSettings{AudioSampleFormat::int16, 44100, 1});
    ASSERT_TRUE(video && audio);
    ASSERT_TRUE((*reader)->startReading());
    // Only the video is drained here. The audio output still holds unread buffers, which must keep
    // the whole reader from completing.
    while ((*video)->copyNextFrame()) {}
    EXPECT_EQ((*reader)->status(), MediaReaderStatus::reading);
    std::size_t frames = 0;
    while (auto buffer = (*audio)->copyNextBuffer()) {
        EXPECT_EQ(buffer->sampleRate, 44100);
        EXPECT_EQ(buffer->channelCount, 1);
        frames += buffer->frameCount();
    }
    // Audio length is compared in seconds with the video's length. The tolerance of 0.03 s is 1323
    // sample frames at 44100 Hz, which leaves room for the sound not ending exactly with the
    // picture.
    EXPECT_NEAR(static_cast<double>(frames) / 44100.0, recipe.frameDuration.seconds() * recipe.frameCount, 0.03);
    EXPECT_EQ((*reader)->status(), MediaReaderStatus::completed);
}

TEST_F(ReaderTest, TimeRangeStartsAtTheFrameShowingAtItsStart) {
    ClipSpec recipe;
    recipe.frameCount = 30;
    recipe.keyframeInterval = 10;
    const Asset asset = clip("seek.mov", recipe);
    struct Case {
        MediaTime start;
        // The frame on screen at the start time, rounding down: with frames of 1/30 s, 1/4 s is
        // 7.5 frames in, so frame 7 is expected and not 8.
        int firstIndex;
    };
    // Between keyframes, on a frame boundary and inside a frame.
    for (const Case& c : {Case{MediaTime::make(13, 30), 13}, Case{MediaTime::make(20, 30), 20},
                          Case{MediaTime::make(1, 4), 7}}) {
        auto reader = MediaReader::make(asset);
        (*reader)->setTimeRange(MediaTimeRange::make(c.start, MediaTime::make(5, 30)));
        auto output = (*reader)->addVideoOutput(videoTrackID(asset), {});
        ASSERT_TRUE((*reader)->startReading());
        std::vector<int> indices;
        while (auto frame = (*output)->copyNextFrame()) indices.push_back(readFrameIndex(frame->pixels));
        // Must stop the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(indices.empty());
        EXPECT_EQ(indices.front(), c.firstIndex) << c.start;
        // A range of 5/30 s covers five frames when it starts on a boundary, but touches six when
        // it starts inside one: from 7.5 to 12.5 it meets frames 7 to 12.
        EXPECT_LE(indices.size(), 6u);
        EXPECT_EQ((*reader)->status(), MediaReaderStatus::completed);
    }
}

TEST_F(ReaderTest, DamagedSampleDataIsAFailure) {
    ClipSpec recipe;
    recipe.frameCount = 20;
    recipe.fastStart = true;  // index first, so the cut file still opens
    const auto path = file("cut.mov");
    ASSERT_TRUE(writeClip(path, recipe));
    // Keeps the first six tenths of the file: the index at the front survives while sample data at
    // the end is lost. Multiplying before dividing keeps the integer arithmetic from rounding
    // early.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 6 / 10);

    auto asset = Asset::open(path);
    ASSERT_TRUE(asset) << asset.error().description();
    auto reader = MediaReader::make(*asset);
    auto output = (*reader)->addVideoOutput(videoTrackID(*asset), {});
    ASSERT_TRUE((*reader)->startReading());
    // A decoding failure ends this loop just as a normal end would; only the status and error
    // below tell them apart.
    while ((*output)->copyNextFrame()) {}
    EXPECT_EQ((*reader)->status(), MediaReaderStatus::failed);
    ASSERT_TRUE((*reader)->error());
    EXPECT_EQ((*reader)->error()->code, MediaErrorCode::decodeFailed);
}

TEST_F(ReaderTest, CancelledReaderGivesNothingMore) {
    const Asset asset = clip("cancel.mov", ClipSpec{});
    auto reader = MediaReader::make(asset);
    auto output = (*reader)->addVideoOutput(videoTrackID(asset), {});
    ASSERT_TRUE((*reader)->startReading());
    // Takes one frame first, so that the cancel meets a reader already delivering.
    ASSERT_TRUE((*output)->copyNextFrame());
    (*reader)->cancelReading();
    EXPECT_FALSE((*output)->copyNextFrame());
    EXPECT_EQ((*reader)->status(), MediaReaderStatus::cancelled);
}

// Frames are decoded and converted several ahead: letting the reader go with
// them on their way, unread, must end its threads rather than wait for a reader.
TEST_F(ReaderTest, ReaderLetGoMidStreamEndsWithFramesStillAhead) {
    ClipSpec recipe;
    recipe.frameCount = 40;
    const Asset asset = clip("let-go.mov", recipe);
    // Zero covers a reader dropped before anything was pulled; the others drop it with most of the
    // 40 frames unread.
    for (const int read : {0, 1, 3}) {
        auto reader = MediaReader::make(asset);
        auto output = (*reader)->addVideoOutput(videoTrackID(asset), {});
        ASSERT_TRUE((*reader)->startReading());
        for (int i = 0; i < read; ++i) ASSERT_TRUE((*output)->copyNextFrame()) << i;
        // Resets the pointers held inside the results, output first and then reader. Nothing is
        // asserted afterwards: a release that waited for a reader would show as a hang.
        output->reset();
        reader->reset();
    }
}

// Shrunk by a whole factor, every luma and chroma sample is the rounded mean
// of its block in the frame read at full size: a block off by a row or a
// column, or Cb and Cr swapped, shows. Any other size still comes out, scaled.
TEST_F(ReaderTest, ShrinkingByAveragingGivesTheMeanOfEachBlock) {
    ClipSpec recipe;
    // 96 by 48, and its 48 by 24 chroma, divide evenly by both factors used below, so no block is
    // cut at an edge.
    recipe.width = 96;
    recipe.height = 48;
    recipe.frameCount = 2;
    recipe.frames = [](int index) { return noiseFrame(96, 48, index); };
    const Asset asset = clip("grain.mp4", recipe);
    // Reads the clip from the start with a new reader on every call, so the full-size and shrunk
    // frames line up by index.
    const auto frames = [&](VideoOutputSettings settings) {
        auto reader = MediaReader::make(asset);
        auto output = (*reader)->addVideoOutput(videoTrackID(asset), settings);
        EXPECT_TRUE(output && (*reader)->startReading());
        std::vector<MediaPixelBuffer> read;
        while (auto frame = (*output)->copyNextFrame()) read.push_back(std::move(frame->pixels));
        return read;
    };
    const auto whole = frames({.pixelFormat = MediaPixelFormat::nv12});
    ASSERT_EQ(whole.size(), 2u);
    struct Case {
        MediaPixelFormat format;
        int factor;
    };
    for (const Case c : {Case{MediaPixelFormat::nv12, 2}, Case{MediaPixelFormat::yuv420p, 3}}) {
        SCOPED_TRACE(c.factor);
        const int w = 96 / c.factor, h = 48 / c.factor;
        const auto shrunk = frames({.pixelFormat = c.format, .width = w, .height = h, .shrinksByAveraging = true});
        ASSERT_EQ(shrunk.size(), whole.size());
        // Plane, its sample step in a row, and the offset of the channel: luma, Cb, Cr.
        struct Channel {
            int plane, step, offset, width, height;
        };
        const bool planar = c.format == MediaPixelFormat::yuv420p;
        // The full-size frames are nv12: Cb and Cr alternate in plane 1, hence a step of 2 with
        // offsets 0 and 1.
        const std::array<Channel, 3> in{Channel{0, 1, 0, 96, 48}, Channel{1, 2, 0, 48, 24}, Channel{1, 2, 1, 48, 24}};
        // In yuv420p, Cb and Cr have planes 1 and 2 to themselves, with a step of 1; nv12 keeps
        // the interleaved layout.
        const std::array<Channel, 3> out{Channel{0, 1, 0, w, h}, planar ? Channel{1, 1, 0, w / 2, h / 2} : Channel{1, 2, 0, w / 2, h / 2},
                                         planar ? Channel{2, 1, 0, w / 2, h / 2} : Channel{1, 2, 1, w / 2, h / 2}};
        for (std::size_t f = 0; f < whole.size(); ++f) {
            EXPECT_EQ(shrunk[f].format, c.format);
            // Mismatches are counted and reported once per frame, so one shifted plane does not
            // flood the log with thousands of failures.
            int wrong = 0;
            for (std::size_t k = 0; k < 3; ++k)
                for (int y = 0; y < out[k].height; ++y)
                    for (int x = 0; x < out[k].width; ++x) {
                        int sum = 0;
                        // Sums the source block behind one output sample: with factor 3, output
                        // column 2 takes source columns 6 to 8.
                        for (int j = 0; j < c.factor; ++j)
                            for (int i = 0; i < c.factor; ++i)
                                sum += whole[f].row(in[k].plane, y * c.factor + j)[(x * c.factor + i) * in[k].step + in[k].offset];
                        // Integer mean with halves rounded up. For factor 2, a sum of 10 gives (20
                        // + 4) / 8 = 3, and a sum of 9 gives 22 / 8 = 2.
                        const int mean = (2 * sum + c.factor * c.factor) / (2 * c.factor * c.factor);
                        wrong += shrunk[f].row(out[k].plane, y)[x * out[k].step + out[k].offset] != mean;
                    }
            EXPECT_EQ(wrong, 0) << "frame " << f;
        }
    }
    // 96 to 64 is a factor of 1.5, so there are no whole blocks to average; just the frame count
    // and size are checked.
    const auto scaled = frames({.pixelFormat = MediaPixelFormat::nv12, .width = 64, .height = 32, .shrinksByAveraging = true});
    ASSERT_EQ(scaled.size(), whole.size());
    EXPECT_EQ(scaled[0].width, 64);
    EXPECT_EQ(scaled[0].height, 32);
}

TEST_F(ReaderTest, OutputsOnlyForTracksOfTheirKind) {
    const Asset asset = clip("kinds.mov", ClipSpec{});
    auto reader = MediaReader::make(asset);
    // The track exists but holds video, and is refused with the same code as an ID that is not in
    // the clip.
    EXPECT_EQ((*reader)->addAudioOutput(videoTrackID(asset), {}).error().code, MediaErrorCode::noSuchTrack);
    EXPECT_EQ((*reader)->addVideoOutput(99, {}).error().code, MediaErrorCode::noSuchTrack);
}

} // namespace
} // namespace tw::test
