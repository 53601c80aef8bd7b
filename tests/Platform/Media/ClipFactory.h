#pragma once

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
};

std::expected<void, MediaError> writeClip(const std::filesystem::path& file, const ClipSpec& recipe);

MediaPixelBuffer patternFrame(int width, int height, int index);
// The index a decoded frame shows, or -1 when the blocks are unreadable.
int readFrameIndex(const MediaPixelBuffer& frame);

} // namespace tw::test
