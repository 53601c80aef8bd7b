#pragma once

#include "Platform/Dependencies/Clock.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/MediaReader.h"
#include "Platform/Media/VideoCompositionFrameComposer.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace tw::media_detail {

struct BufferedFrame {
    std::uint64_t generation = 0;
    std::int64_t pass = 0;
    MediaTime time;
    MediaTime duration;
    std::shared_ptr<const MediaPixelBuffer> pixels;
};

// How item time follows the player's clock: at `anchorClock` the item was at
// `anchorItemTime` and has moved at `rate` since.
struct Timebase {
    MediaTime anchorItemTime = MediaTime::zero;
    Clock::Instant anchorClock{};
    int rate = 0;

    MediaTime itemTime(Clock::Instant at) const;
};

// Nanoseconds, rounded up, so that waking after them never lands short of the time.
Clock::Duration nanosecondsCeil(const MediaTime& duration);

// What a player item shares between the player, its decoder and its outputs.
// One lock for all of it; the player takes its own lock before this one, never after.
struct PlaybackShared {
    static constexpr std::size_t capacity = 8;  // frames decoded ahead

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<BufferedFrame> frames;

    // Set by the player while the item is current.
    std::shared_ptr<Clock> clock;
    Timebase timebase;
    std::uint64_t generation = 0;  // bumped by every seek and item start
    std::int64_t pass = 0;         // bumped by every loop
    MediaTimeRange range = MediaTimeRange::invalid;
    bool looping = false;

    // Kept by the decoder.
    std::int64_t decodingPass = -1;   // the pass the decoder is producing (of `generation`)
    std::int64_t finishedPass = -1;   // the last pass decoded to its end (of `generation`)

    // The first output's wish; later outputs share it.
    bool hasOutputSettings = false;
    VideoOutputSettings outputSettings;

    // Set with the item's video composition: every frame decoded from then on
    // is drawn through it (frames already decoded ahead stay as they were).
    std::shared_ptr<const VideoCompositionFrameComposer> composer;

    // The frame that shows at `time` in the current generation and pass, dropping
    // the ones before it; null when it is not decoded yet.
    const BufferedFrame* frameAtLocked(const MediaTime& time);
    // True once the answer of frameAtLocked for `time` can no longer change.
    bool frameSettledLocked(const MediaTime& time) const;
};

} // namespace tw::media_detail
