#pragma once

#include <cstdint>

namespace tw {

// The x264/x265 rate control that keeps a written clip within the size its
// estimate promised: the promised bitrate over the clip's length. Average
// bitrate alone lets a detailed clip run far past it (twice and more on a
// few seconds of grain), so the encoder gets a VBV ceiling and a buffer
// whose start fill plus the ceiling over the clip, plus the container's own
// bytes, stays within the promise. Encoders stay well below that bound on a
// clip of a few seconds (they plan for the buffer they may still need).
struct ExportRateBudget {
    std::int64_t averageBitRate = 0;
    std::int64_t maxBitRate = 0;
    std::int64_t bufferBits = 0;
    std::int64_t initialBufferBits = 0; // 0: the encoder's default fill

    // A clip of unknown length is held to the rate with a one-second buffer.
    static ExportRateBudget forClip(std::int64_t promisedBitrate, double seconds);

    friend bool operator==(const ExportRateBudget&, const ExportRateBudget&) = default;
};

} // namespace tw
