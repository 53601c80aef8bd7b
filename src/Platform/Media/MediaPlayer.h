#pragma once

#include "Platform/Dependencies/ActivityTracker.h"
#include "Platform/Dependencies/Clock.h"
#include "Platform/Foundation/MediaTime.h"
#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Media/AudioSink.h"
#include "Platform/Media/PlayerItem.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace tw {

namespace media_detail {
class VideoDecodeAhead;
class AudioFeeder;
} // namespace media_detail

enum class PlayerActionAtItemEnd { advance, pause };

// Plays a queue of items on a clock. Item time follows the clock at rate 1 and
// stands still at rate 0; the video is decoded ahead on its own thread into the
// items' outputs, the sound (when a sink opens) on another. A missing or
// refusing sink only means silence: the clock, the outputs and the events run
// the same.
//
// Callbacks (time observers, end observers, seek completions) run on the
// player's own threads with no lock held; they may call the player.
//
// The clock thread sleeps only on the injected clock, and under a TestClock it
// counts as idle while it does, so every event fires at exactly its time as
// the test advances it. (It always sleeps on the clock, so TestClock::run()
// would follow it for ever; tests advance by a set amount.)
class MediaPlayer {
public:
    using ObserverID = std::uint64_t;
    using TimeObserver = std::function<void(const MediaTime& time)>;
    using EndObserver = std::function<void(const std::shared_ptr<PlayerItem>& item)>;
    using FailureObserver = std::function<void(const std::shared_ptr<PlayerItem>& item, const MediaError& error)>;
    using SeekCompletion = std::function<void(bool finished)>;

    // A null clock means the live monotonic clock.
    explicit MediaPlayer(std::shared_ptr<Clock> clock = nullptr, std::shared_ptr<AudioSink> audioSink = nullptr);
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // ---- the queue (the first item is current) ----
    void replaceCurrentItem(std::shared_ptr<PlayerItem> item);
    void insert(std::shared_ptr<PlayerItem> item);
    void advanceToNextItem();
    void removeAllItems();
    std::vector<std::shared_ptr<PlayerItem>> items() const;
    std::shared_ptr<PlayerItem> currentItem() const;

    // What happens when the current item plays to its end (pause by default:
    // the last frame stays and the time stays at the end).
    void setActionAtItemEnd(PlayerActionAtItemEnd action);

    // ---- looping ----
    // Makes the item the only one, playing `range` (the whole item when
    // invalid) over and over: each pass ends with an end event and the next
    // starts at the start of the range.
    void loop(std::shared_ptr<PlayerItem> templateItem, MediaTimeRange range = MediaTimeRange::invalid);
    // The current pass plays to its end, then playback stops there.
    void disableLooping();
    bool isLooping() const;
    int loopCount() const;

    // ---- time ----
    void play() { setRate(1); }
    void pause() { setRate(0); }
    // 0 or 1; anything else is refused.
    bool setRate(float rate);
    float rate() const;
    MediaTime currentTime() const;
    // Lands on a frame that starts within [time - before, time + after], the
    // cheapest to decode; zero tolerances land on the frame that shows at
    // `time` exactly. The completion says false when a later seek (or a new
    // item) interrupted this one.
    void seek(const MediaTime& time, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter,
              SeekCompletion completion = {});
    void seek(const MediaTime& time, SeekCompletion completion = {}) {
        seek(time, MediaTime::positiveInfinity, MediaTime::positiveInfinity, std::move(completion));
    }

    // ---- events ----
    // Fires each time playback passes a whole multiple of `interval` of item time.
    ObserverID addPeriodicTimeObserver(const MediaTime& interval, TimeObserver observer);
    // Fires once each time an item plays to its end (each pass of a loop).
    ObserverID addEndObserver(EndObserver observer);
    // Fires each time playback stops because the current item's video cannot
    // be decoded further (damaged or missing data). Playback first shows
    // every frame decoded before the damage, then stops after the last of
    // them with the item failed; playing on from there stops again at once,
    // while a seek decodes afresh from its target.
    ObserverID addFailureObserver(FailureObserver observer);
    void removeObserver(ObserverID id);

    // True while the current item's sound goes to an open sink.
    bool isPlayingAudio() const;

private:
    struct PeriodicObserver {
        MediaTime interval;
        std::shared_ptr<TimeObserver> callback;
        MediaTime next;
    };
    struct PendingSeek {
        std::uint64_t generation;
        SeekCompletion completion;
    };
    // Where the decoding of the current request failed: playback may run up
    // to `shownUntil` (invalid: not at all) and stops there.
    struct Failure {
        MediaError error;
        MediaTime shownUntil;
    };
    // Work that must run after the lock is released: callbacks, and the
    // decoders of items that stopped being current (their threads are joined).
    struct Deferred {
        std::vector<std::function<void()>> calls;
        std::unique_ptr<media_detail::VideoDecodeAhead> oldVideo;
        std::unique_ptr<media_detail::AudioFeeder> oldAudio;
        ~Deferred();
        void run();
    };

    void runClock(std::stop_token stop);
    std::optional<Clock::Duration> nextWakeLocked() const;
    void processDueLocked(Deferred& deferred);
    void handleEndLocked(Deferred& deferred);
    void publishLocked();
    void detachLocked(Deferred& deferred);

    MediaTime currentTimeLocked() const;
    void setTimebaseLocked(const MediaTime& itemTime);
    void resetObserversLocked();
    void wakeClockLocked();
    void makeCurrentLocked(Deferred& deferred);
    void startAtLocked(const MediaTime& time, const MediaTime& before, const MediaTime& after, Deferred& deferred);
    void interruptSeekLocked(Deferred& deferred);
    void onLanded(std::uint64_t generation, MediaTime frameStart, bool withinTolerance);
    void onFailed(std::uint64_t generation, MediaError error, MediaTime shownUntil);
    MediaTime failureStopLocked() const;
    void stopForFailureLocked(Deferred& deferred);

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<AudioSink> sink_;

    mutable std::mutex mutex_;
    std::deque<std::shared_ptr<PlayerItem>> queue_;
    PlayerActionAtItemEnd actionAtItemEnd_ = PlayerActionAtItemEnd::pause;
    MediaTimeRange range_ = MediaTimeRange::zero;
    MediaTime anchorItemTime_ = MediaTime::zero;
    Clock::Instant anchorClock_{};
    int rate_ = 0;
    std::uint64_t generation_ = 0;
    std::int64_t pass_ = 0;
    bool looping_ = false;
    MediaTimeRange loopRange_ = MediaTimeRange::invalid;
    int loopCount_ = 0;
    bool endReached_ = false;
    std::optional<PendingSeek> pendingSeek_;
    std::optional<Failure> failure_;
    ObserverID nextObserverID_ = 1;
    std::map<ObserverID, PeriodicObserver> timeObservers_;
    std::map<ObserverID, std::shared_ptr<EndObserver>> endObservers_;
    std::map<ObserverID, std::shared_ptr<FailureObserver>> failureObservers_;
    std::unique_ptr<media_detail::VideoDecodeAhead> video_;
    std::unique_ptr<media_detail::AudioFeeder> audio_;
    std::optional<AudioFormat> openFormat_;
    bool audioPlaying_ = false;
    std::stop_source wake_;

    bool tracked_ = false;
    ActivityTracker tracker_;
    std::jthread clockThread_;
};

} // namespace tw
