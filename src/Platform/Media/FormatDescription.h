#pragma once

#include "Platform/Media/ColorTagSet.h"
#include "Platform/Media/MediaType.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// The sample description of a timecode track.
struct TimecodeFormat {
    static constexpr std::uint32_t dropFrame = 0x1;
    static constexpr std::uint32_t twentyFourHourMax = 0x2;
    static constexpr std::uint32_t negativeTimesOK = 0x4;
    static constexpr std::uint32_t counter = 0x8;

    std::uint32_t flags = 0;
    std::int32_t timescale = 0;
    std::int32_t frameDuration = 0;  // in `timescale` units
    int framesPerSecond = 0;         // the "number of frames" (quanta) field

    friend bool operator==(const TimecodeFormat&, const TimecodeFormat&) = default;
};

// How the samples of a track are coded. Enough to decode them, to copy them
// into another movie unchanged, and to answer questions about bit depth and
// colour without opening a decoder.
struct FormatDescription {
    MediaType mediaType = MediaType::other;
    // The sample entry's four-character code as the file has it: "hvc1", "avc1",
    // "apcn", "mp4a", "tmcd", ...; empty when the container has none.
    std::string mediaSubType;
    // FFmpeg's codec name ("hevc", "h264", "prores", "aac", "pcm_s16le"); used to
    // rebuild a stream when samples are passed through.
    std::string codecName;
    int profile = -99;  // codec-specific; -99 when unknown
    int level = -99;
    std::int64_t bitRate = 0;

    // Video.
    int width = 0;
    int height = 0;
    // Bits per colour component of the decoded pictures, when known.
    std::optional<int> bitsPerComponent;
    ColorTagSet colorTags;
    // Codec configuration record. For movies the same bytes also appear under
    // their atom name in `extensionAtoms` ("avcC", "hvcC", "esds" payload...).
    std::vector<std::uint8_t> extradata;
    std::map<std::string, std::vector<std::uint8_t>> extensionAtoms;
    // Text-valued extensions of the description, by key. For movie video
    // tracks: "LogTransferFunction", the log curve the camera recorded.
    std::map<std::string, std::string> extensions;

    // Audio.
    int sampleRate = 0;
    int channelCount = 0;
    std::uint64_t channelLayoutMask = 0;  // 0 when unknown
    int samplesPerPacket = 0;             // codec frame size; 0 when variable
    int bitsPerCodedSample = 0;
    int blockAlign = 0;
    int initialPadding = 0;  // encoder priming, in samples

    // Timecode.
    std::optional<TimecodeFormat> timecode;
};

} // namespace tw
