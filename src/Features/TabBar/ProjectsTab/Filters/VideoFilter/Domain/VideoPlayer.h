#pragma once

#include "Platform/Dependencies/Clock.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/AudioSink.h"
#include "Platform/Media/PlayerItem.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tw {

// What the video editor asks of its player. The live one plays through the
// media layer's MediaPlayer; tests hand in a stand-in that records the calls.
// Completions and end callbacks may come on any thread.
class VideoPlayer {
public:
    using ObserverID = std::uint64_t;
    using SeekCompletion = std::function<void(bool finished)>;
    using EndObserver = std::function<void(const std::shared_ptr<PlayerItem>& item)>;
    // Playback stopped because the item's video cannot be decoded further.
    using FailureObserver = std::function<void(const std::shared_ptr<PlayerItem>& item)>;

    virtual ~VideoPlayer() = default;

    virtual std::shared_ptr<PlayerItem> currentItem() const = 0;
    virtual void replaceCurrentItem(std::shared_ptr<PlayerItem> item) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual float rate() const = 0;
    virtual MediaTime currentTime() const = 0;
    virtual void seek(const MediaTime& time, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter,
                      SeekCompletion completion) = 0;
    virtual ObserverID addEndObserver(EndObserver observer) = 0;
    virtual ObserverID addFailureObserver(FailureObserver observer) = 0;
    virtual void removeObserver(ObserverID id) = 0;

    // Zero tolerance on both sides: the frame that shows at `time` exactly.
    void seekExactly(const MediaTime& time, SeekCompletion completion = {}) {
        seek(time, MediaTime::zero, MediaTime::zero, std::move(completion));
    }
};

// The live player over the media layer's MediaPlayer, made on `item`, paused,
// its sound going to `sound` (none: silent).
std::shared_ptr<VideoPlayer> makeMediaVideoPlayer(std::shared_ptr<PlayerItem> item,
                                                  std::shared_ptr<Clock> clock = nullptr,
                                                  std::shared_ptr<AudioSink> sound = nullptr);

} // namespace tw
