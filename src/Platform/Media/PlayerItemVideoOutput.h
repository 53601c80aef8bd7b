#pragma once

#include "Platform/Dependencies/Clock.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/MediaReader.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace tw {

namespace media_detail {
struct PlaybackShared;
}

struct PlayerVideoFrame {
    std::shared_ptr<const MediaPixelBuffer> pixels;
    MediaTime presentationTime;
};

// Decoded frames of a player item, polled by item time: a display tick asks
// which item time belongs to now, whether a frame newer than the last one
// copied shows then, and copies it. Polling never blocks and never decodes;
// the player's decoder runs ahead of the clock.
//
// The first output added to an item chooses the pixel format and size of its
// frames; outputs added later get the same.
class PlayerItemVideoOutput {
public:
    explicit PlayerItemVideoOutput(VideoOutputSettings settings = {});

    const VideoOutputSettings& settings() const { return settings_; }

    // The item time at an instant of the player's clock; invalid while the
    // item is not current in a player.
    MediaTime itemTime(Clock::Instant hostTime) const;
    MediaTime currentItemTime() const;

    bool hasNewPixelBuffer(const MediaTime& itemTime);
    // The frame that shows at the time; none before it is decoded.
    std::optional<PlayerVideoFrame> copyPixelBuffer(const MediaTime& itemTime);
    // Waits until the frame that shows at the time is decoded (a paused
    // picture that must be exact); false on timeout or when the item is not playing.
    bool waitForPixelBuffer(const MediaTime& itemTime, std::chrono::milliseconds timeout);

private:
    friend class PlayerItem;
    void attach(std::shared_ptr<media_detail::PlaybackShared> shared);

    VideoOutputSettings settings_;
    mutable std::mutex mutex_;
    std::shared_ptr<media_detail::PlaybackShared> shared_;
    // Which frame was copied last: generation, pass and time.
    std::optional<std::tuple<std::uint64_t, std::int64_t, MediaTime>> lastCopied_;
};

} // namespace tw
