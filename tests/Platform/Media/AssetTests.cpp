/*
 * Writes small movies to disk and reads them back to check how assets, sample cursors, readers and
 * writers behave together. Clips generated from a recipe, or a copy made from one, are opened as
 * an Asset, whose tracks supply the IDs and format descriptions that the cursors, reader outputs
 * and writer inputs take. Writing follows a fixed order: add inputs, start writing, start the
 * session at time zero, append samples, then finish or cancel. The remaining checks cover
 * failures: unreadable input, an existing target, repeated timestamps and sizes the encoder
 * refuses.
 */
#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/MediaWriter.h"

#include <fstream>

namespace tw::test {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class AssetTest : public MediaTest {};

// Separates a path with nothing behind it from a file that exists but holds no movie; the two must
// give different codes, and both errors must identify the path.
TEST_F(AssetTest, OpeningErrorsNameTheFile) {
    const auto missing = file("missing.mov");
    auto none = Asset::open(missing);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().code, MediaErrorCode::fileNotFound);
    EXPECT_NE(none.error().description().find(missing.string()), std::string::npos);

    const auto garbage = file("garbage.mov");
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // closed before the file is opened as an asset.
    std::ofstream(garbage) << "this is not a movie at all, just some text";
    auto unreadable = Asset::open(garbage);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().code, MediaErrorCode::unreadableFile);
    EXPECT_EQ(unreadable.error().file, garbage);
}

TEST_F(AssetTest, DelayedStartShowsAsAnEmptyEditAndCursorsWalkPresentationOrder) {
    ClipSpec recipe;
    recipe.frameCount = 10;
    // Half a second before the first frame, which the track must report as an empty segment
    // followed by the media.
    recipe.firstFrameTime = MediaTime::make(1, 2);
    const auto path = file("delayed.mov");
    ASSERT_TRUE(writeClip(path, recipe));
    auto asset = Asset::open(path);
    ASSERT_TRUE(asset);
    const AssetTrack track = asset->tracks(MediaType::video).at(0);
    ASSERT_GE(track.segments.size(), 2u);
    EXPECT_TRUE(track.segments[0].isEmpty);
    EXPECT_NEAR(track.segments[0].target.duration.seconds(), 0.5, 1e-3);
    EXPECT_FALSE(track.segments[1].isEmpty);
    EXPECT_NEAR(track.segments[1].target.start.seconds(), 0.5, 1e-3);
    // Half a second of delay plus ten frames at 30 per second is about 0.833 s, with one frame of
    // tolerance. The recipe leaves its frame duration at the default, so these thirtieths depend
    // on that default.
    EXPECT_NEAR(asset->duration().seconds(), 0.5 + 10.0 / 30, 1.0 / 30);

    // The cursor runs on the media timeline; the segment maps it onto the track's.
    const EditSegment& media = track.segments[1];
    // 3/30 s past the first presented frame, so the cursor should land on frame 3, counting from
    // 0.
    auto cursor = asset->makeSampleCursor(track.trackID, media.source.start + MediaTime::make(3, 30));
    ASSERT_TRUE(cursor);
    const MediaTime first = cursor->presentationTimeStamp();
    EXPECT_NEAR((first - media.source.start).seconds(), 3.0 / 30, 1e-4);
    EXPECT_EQ(cursor->stepInPresentationOrder(1), 1);
    EXPECT_NEAR((cursor->presentationTimeStamp() - first).seconds(), 1.0 / 30, 1e-4);
    // The return value is the number of steps really taken, signed, and the cursor stops at the
    // ends. It stands on frame 4 of 0 to 9, so asking for 100 gives 5; from frame 9, asking for
    // -100 gives -9.
    EXPECT_EQ(cursor->stepInPresentationOrder(100), 5);
    EXPECT_EQ(cursor->stepInPresentationOrder(-100), -9);
}

TEST_F(AssetTest, ReorderedFramesGiveAnEditThatSkipsTheDecoderDelay) {
    ClipSpec recipe;  // B-frames: presentation starts after the first decode times
    recipe.codec = VideoCodec::hevc;
    recipe.frameCount = 12;
    const auto path = file("bframes.mov");
    ASSERT_TRUE(writeClip(path, recipe));
    auto asset = Asset::open(path);
    const AssetTrack track = asset->tracks(MediaType::video).at(0);
    ASSERT_EQ(track.segments.size(), 1u);
    const EditSegment& edit = track.segments[0];
    EXPECT_FALSE(edit.isEmpty);
    // The track begins at zero while its source begins later in the media, so the delay is skipped
    // by the edit instead of showing as an empty segment.
    EXPECT_EQ(edit.target.start, MediaTime::zero);
    EXPECT_GT(edit.source.start, MediaTime::zero);
    // Media time zero lies before the first presented frame, so this also checks that a time that
    // is too early resolves to that first frame, which must be a sync sample.
    auto cursor = asset->makeSampleCursor(track.trackID, MediaTime::zero);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->presentationTimeStamp(), edit.source.start);
    EXPECT_TRUE(cursor->isSync());
}

TEST_F(AssetTest, TimecodeAndAudioPassThroughIntoANewMovie) {
    ClipSpec recipe;
    recipe.frameDuration = MediaTime::make(1001, 30000);
    recipe.audio = true;
    // One hour at a nominal 30 frames is 108000. Drop-frame skips 2 numbers in 54 of the 60
    // minutes, 108 in all, which leaves 107892.
    recipe.timecodeFrame = 107892;  // 01:00:00;00 drop-frame
    recipe.dropFrameTimecode = true;
    const auto source = file("source.mov");
    ASSERT_TRUE(writeClip(source, recipe));
    auto asset = Asset::open(source);
    ASSERT_TRUE(asset);
    const auto timecodes = asset->tracks(MediaType::timecode);
    ASSERT_EQ(timecodes.size(), 1u);
    const FormatDescription& tc = timecodes[0].formatDescriptions.at(0);
    ASSERT_TRUE(tc.timecode);
    // The format holds the nominal whole rate, although a frame lasts 1001/30000 s.
    EXPECT_EQ(tc.timecode->framesPerSecond, 30);
    EXPECT_TRUE(tc.timecode->flags & TimecodeFormat::dropFrame);
    const AssetTrack audioTrack = asset->tracks(MediaType::audio).at(0);
    EXPECT_EQ(audioTrack.formatDescriptions.at(0).mediaSubType, "mp4a");

    // Copy audio and timecode as they are next to a re-encoded video.
    auto reader = MediaReader::make(*asset);
    // The outputs are added before startReading. Video comes out as decoded frames, while audio
    // and timecode come out as stored samples.
    auto video = (*reader)->addVideoOutput(asset->tracks(MediaType::video).at(0).trackID, {});
    auto audio = (*reader)->addPassThroughOutput(audioTrack.trackID);
    auto timecode = (*reader)->addPassThroughOutput(timecodes[0].trackID);
    ASSERT_TRUE(video && audio && timecode);
    ASSERT_TRUE((*reader)->startReading());

    const auto copy = file("copy.mov");
    auto writer = MediaWriter::make(copy);
    VideoEncoderSettings settings;
    settings.codec = VideoCodec::h264;
    settings.width = recipe.width;
    settings.height = recipe.height;
    settings.frameDuration = recipe.frameDuration;
    settings.preset = "ultrafast";
    auto videoIn = (*writer)->addVideoInput(settings);
    // A pass-through input takes the source track's format description, since nothing is encoded
    // again that could supply one.
    auto audioIn = (*writer)->addPassThroughInput(audioTrack.formatDescriptions.at(0));
    auto timecodeIn = (*writer)->addPassThroughInput(tc);
    ASSERT_TRUE(videoIn && audioIn && timecodeIn);
    ASSERT_TRUE((*writer)->startWriting());
    (*writer)->startSession(MediaTime::zero);
    while (auto sample = (*timecode)->copyNextSample()) ASSERT_TRUE((*timecodeIn)->append(*sample));
    // Counted here to be compared with the number of samples read back from the copy.
    int audioSamples = 0;
    while (auto sample = (*audio)->copyNextSample()) {
        ASSERT_TRUE((*audioIn)->append(*sample));
        ++audioSamples;
    }
    while (auto frame = (*video)->copyNextFrame())
        ASSERT_TRUE((*videoIn)->append(frame->pixels, frame->presentationTime));
    // Checked once all three outputs have been read to their end.
    EXPECT_EQ((*reader)->status(), MediaReaderStatus::completed);
    ASSERT_TRUE((*writer)->finishWriting());

    auto copied = Asset::open(copy);
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->tracks(MediaType::timecode).size(), 1u);
    EXPECT_EQ(copied->tracks(MediaType::timecode)[0].formatDescriptions[0].timecode, tc.timecode);
    ASSERT_EQ(copied->tracks(MediaType::audio).size(), 1u);
    // Held by value, so it does not depend on how long the list returned by tracks() lives.
    const FormatDescription audioCopy = copied->tracks(MediaType::audio)[0].formatDescriptions[0];
    EXPECT_EQ(audioCopy.codecName, "aac");
    EXPECT_EQ(audioCopy.sampleRate, 48000);
    EXPECT_EQ(audioCopy.channelCount, 2);

    auto check = MediaReader::make(*copied);
    auto copiedTimecode = (*check)->addPassThroughOutput(copied->tracks(MediaType::timecode)[0].trackID);
    auto copiedAudio = (*check)->addPassThroughOutput(copied->tracks(MediaType::audio)[0].trackID);
    ASSERT_TRUE((*check)->startReading());
    auto counter = (*copiedTimecode)->copyNextSample();
    ASSERT_TRUE(counter);
    ASSERT_EQ(counter->data.size(), 4u);
    // The timecode sample is one big-endian 32-bit frame number: 107892 is stored as the bytes 00
    // 01 A5 74.
    EXPECT_EQ((counter->data[0] << 24) | (counter->data[1] << 16) | (counter->data[2] << 8) | counter->data[3], 107892);
    int copiedSamples = 0;
    while ((*copiedAudio)->copyNextSample()) ++copiedSamples;
    EXPECT_EQ(copiedSamples, audioSamples);
}

TEST_F(AssetTest, WriterRefusesToReplaceAFileAndCancelRemovesThePartialOne) {
    const auto existing = file("existing.mov");
    std::ofstream(existing) << "keep me";
    EXPECT_EQ(MediaWriter::make(existing).error().code, MediaErrorCode::invalidArgument);

    const auto partial = file("partial.mov");
    auto writer = MediaWriter::make(partial);
    VideoEncoderSettings settings;
    settings.codec = VideoCodec::h264;
    settings.width = 64;
    settings.height = 48;
    settings.preset = "ultrafast";
    auto input = (*writer)->addVideoInput(settings);
    ASSERT_TRUE((*writer)->startWriting());
    (*writer)->startSession(MediaTime::zero);
    ASSERT_TRUE((*input)->append(patternFrame(64, 48, 0), MediaTime::zero));
    // The second frame repeats time zero. The refusal puts the whole writer into the failed state,
    // so finishWriting fails too and no file is left behind.
    EXPECT_FALSE((*input)->append(patternFrame(64, 48, 1), MediaTime::zero));  // time must move on
    EXPECT_EQ((*writer)->status(), MediaWriterStatus::failed);
    EXPECT_FALSE((*writer)->finishWriting());
    EXPECT_FALSE(std::filesystem::exists(partial));

    const auto cancelled = file("cancelled.mov");
    auto second = MediaWriter::make(cancelled);
    auto secondInput = (*second)->addVideoInput(settings);
    ASSERT_TRUE((*second)->startWriting());
    (*second)->startSession(MediaTime::zero);
    // One frame is appended first, so the cancel happens in the middle of writing rather than on
    // an unused writer.
    ASSERT_TRUE((*secondInput)->append(patternFrame(64, 48, 0), MediaTime::zero));
    (*second)->cancelWriting();
    EXPECT_EQ((*second)->status(), MediaWriterStatus::cancelled);
    EXPECT_FALSE(std::filesystem::exists(cancelled));
}

// The height is even, so the odd width alone must cause the refusal, and it comes from
// addVideoInput, before writing starts.
TEST_F(AssetTest, EncoderRejectsOddSizes) {
    auto writer = MediaWriter::make(file("odd.mov"));
    VideoEncoderSettings settings;
    settings.width = 63;
    settings.height = 48;
    EXPECT_EQ((*writer)->addVideoInput(settings).error().code, MediaErrorCode::encoderRejectedSettings);
}

} // namespace
} // namespace tw::test
