#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/AffineTransform.h"
#include "Platform/Media/ColorTagSet.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tw {

enum class VideoCodec { hevc, h264, proRes };

constexpr std::string_view videoCodecName(VideoCodec codec) {
    switch (codec) {
    case VideoCodec::hevc: return "hevc";
    case VideoCodec::h264: return "h264";
    case VideoCodec::proRes: return "proRes";
    }
    return "?";
}

enum class ProResProfile { proRes422, proRes422HQ };

// How a video input encodes: libx265 (tagged 'hvc1'), libx264 ('avc1') or
// prores_ks ('apcn' / 'apch').
struct VideoEncoderSettings {
    VideoCodec codec = VideoCodec::hevc;
    int width = 0;
    int height = 0;
    // One frame at the expected rate: 1001/30000 for 29.97 fps. Sets the track's
    // time base and nominal rate; frames may still come at any times.
    MediaTime frameDuration = MediaTime::make(1, 30);
    // Bits per second; 0 leaves rate control to the encoder's quality default.
    // ProRes takes its rate from the profile and ignores the average.
    std::int64_t averageBitRate = 0;
    // x264/x265: the VBV ceiling, 0 for none. ProRes: the most any second of
    // frames may take, which lowers the profile's bits per macroblock so no
    // frame goes past its share; 0 leaves the profile's own.
    std::int64_t maxBitRate = 0;
    // x264/x265 with a ceiling: the VBV buffer, 0 for one second at the
    // ceiling, and how much of it is full when the first frame is coded, 0 for
    // the encoder's default (nine tenths). A file then takes at most the initial
    // fill plus the ceiling times its duration.
    std::int64_t bufferBits = 0;
    std::int64_t initialBufferBits = 0;
    int keyframeInterval = 0;     // frames; 0 for the encoder's default
    int bitDepth = 8;             // 8 or 10 (HEVC Main / Main 10); ProRes is always 10
    ProResProfile proResProfile = ProResProfile::proRes422HQ;
    // x264/x265 speed preset. Tests pass "ultrafast".
    std::string preset = "medium";
    // Written into the bitstream (VUI / frame header) and the movie's 'colr' box.
    // An absent range is written as video range.
    ColorTagSet colorTags;
    // The track matrix: how the pictures are to be shown (rotation).
    AffineTransform transform;
};

struct AudioEncoderSettings {
    int sampleRate = 48000;
    int channelCount = 2;
    std::int64_t bitRate = 128000;  // AAC-LC
};

} // namespace tw
