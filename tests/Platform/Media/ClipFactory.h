#pragma once

#include "Platform/Foundation/FileWrites.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/MetadataItem.h"
#include "Platform/Media/VideoEncoderSettings.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace tw::test {

// A short clip to write with the media layer's own writer. Each frame shows
// its index as a row of black/white blocks along the top edge (bit i in block
// i, lowest bit leftmost) and a white square that moves 2 px per frame.
struct ClipSpec {
    VideoCodec codec = VideoCodec::h264;
    int width = 64;
    int height = 48;
    MediaTime frameDuration = MediaTime::make(1, 30);
    int frameCount = 10;
    int bitDepth = 8;
    ProResProfile proResProfile = ProResProfile::proRes422HQ;
    // x264/x265 speed preset: the fastest, unless a test is about the preset's own settings.
    const char* preset = "ultrafast";
    ColorTagSet colorTags;
    AffineTransform transform;
    int keyframeInterval = 0;
    bool audio = false;  // a 440 Hz stereo sine, AAC
    // A timecode track whose one sample counts from this frame number.
    std::optional<std::int32_t> timecodeFrame;
    bool dropFrameTimecode = false;
    // Time of the first frame; a positive one leaves an empty edit before it.
    MediaTime firstFrameTime = MediaTime::zero;
    std::vector<MetadataItem> metadata;
    bool fastStart = false;
    // Frames to write in place of the numbered pattern (benchmarks want
    // footage-like detail), at this bit rate.
    std::function<MediaPixelBuffer(int index)> frames;
    std::int64_t bitRate = 4'000'000;
    // How the movie's bytes reach the file; a test's own stand for a disk that fills.
    FileWrites writes = FileWrites::system();
};

std::expected<void, MediaError> writeClip(const std::filesystem::path& file, const ClipSpec& recipe);

// `file`, written from `recipe` unless it is there already, by a child process
// so the writer's heap never counts as the caller's (benchmarks of memory keep
// their clips between runs); empty when it could not be written.
std::filesystem::path clipWrittenOnceInChild(const std::filesystem::path& file, const ClipSpec& recipe);

// Grain in every pixel (noiseFrame) with sound, kept by a generous source
// rate: what makes an average bitrate run past its promise.
ClipSpec grainClip(int width, int height, int frameCount);
// A hand-held shot (shakyFrame) at a rate that keeps its texture, for the
// stabilisation to track and steady.
ClipSpec shakyClip(int width, int height, int frameCount);

MediaPixelBuffer patternFrame(int width, int height, int index);
// Independent noise in every channel of every pixel, different each frame: the
// most an encoder can be asked to spend its bits on.
MediaPixelBuffer noiseFrame(int width, int height, int index);
// A ground of grey tiles, each its own shade, seen by a camera that pans
// slowly to the right and jolts a few pixels each frame, as a hand-held one.
MediaPixelBuffer shakyFrame(int width, int height, int index);
// A bgra8 frame with a red square painted in its top-left corner (a quarter
// of the shorter side), so a turned or mirrored picture shows where its corner
// went; mid grey when no frame is given.
MediaPixelBuffer cornerMarkedFrame(int width, int height);
MediaPixelBuffer cornerMarkedFrame(MediaPixelBuffer frame);

// Which top corners of a decoded frame show the red square: the mean colour of
// a patch inside each, so grain around it does not count.
struct RedCorners {
    bool topLeft = false;
    bool topRight = false;
};
RedCorners redCorners(const MediaPixelBuffer& frame);
// The index a decoded frame shows, or -1 when the blocks are unreadable.
int readFrameIndex(const MediaPixelBuffer& frame);

} // namespace tw::test
