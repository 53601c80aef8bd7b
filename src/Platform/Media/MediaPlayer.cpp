/*
 * Runs a queue of items against a clock and reports times, ends, failures and finished seeks. Item
 * time is not counted up but computed from an anchor pair (item time, clock time) and the rate, so
 * each jump or rate change sets a new anchor and publishes it to the current item's shared state.
 * One thread sleeps until the next deadline, and a change that may bring one forward wakes it.
 * Methods ending in Locked need mutex_ held; they put callbacks and retired decoders into a
 * Deferred, which is dealt with after the lock is released. A generation number tells reports on
 * the current request from stale ones.
 */
#include "Platform/Media/MediaPlayer.h"

#include "Platform/Dependencies/ContinuousClock.h"
#include "Platform/Dependencies/TestClock.h"
#include "Platform/Media/detail/AudioFeeder.h"
#include "Platform/Media/detail/PlaybackShared.h"
#include "Platform/Media/detail/VideoDecodeAhead.h"

#include <chrono>
#include <cmath>

namespace tw {

using media_detail::AudioFeeder;
using media_detail::nanosecondsCeil;
using media_detail::VideoDecodeAhead;

namespace {

// How long the clock thread sleeps when nothing is due; any change wakes it sooner.
constexpr Clock::Duration idleSleep = std::chrono::hours(24);

// The first whole multiple of `interval` after `time`.
MediaTime nextMultipleAfter(const MediaTime& time, const MediaTime& interval) {
    // The division in doubles is only a first guess; the two loops correct it with exact
    // comparisons. The result is strictly later than `time`: at 1 s with an interval of 0.25 s it
    // is 1.25 s, even if the guess came out as 3 instead of 4.
    auto k = static_cast<std::int64_t>(std::floor(time.seconds() / interval.seconds()));
    // Times before zero all lead to multiple 0.
    if (k < 0) k = -1;
    while (interval.multiplied(static_cast<std::int32_t>(k + 1)) <= time) ++k;
    while (k >= 0 && interval.multiplied(static_cast<std::int32_t>(k)) > time) --k;
    return interval.multiplied(static_cast<std::int32_t>(k + 1));
}

// Takes the first description with a usable rate and channel count; without one the item plays
// silently.
std::optional<AudioFormat> audioFormatOf(const AssetTrack& track) {
    for (const auto& f : track.formatDescriptions)
        if (f.sampleRate > 0 && f.channelCount > 0) return AudioFormat{f.sampleRate, f.channelCount};
    return std::nullopt;
}

} // namespace

// Defined here because the header only forward-declares the two decoder classes, and destroying
// their unique_ptrs needs the complete types.
MediaPlayer::Deferred::~Deferred() = default;

void MediaPlayer::Deferred::run() {
    for (auto& call : calls) call();
    calls.clear();
}

MediaPlayer::MediaPlayer(std::shared_ptr<Clock> clock, std::shared_ptr<AudioSink> audioSink)
    : clock_(clock ? std::move(clock) : std::make_shared<ContinuousClock>()), sink_(std::move(audioSink)) {
    // Under a TestClock the thread is busy from the start, so the clock lets it
    // reach its first sleep before moving time, and counts as idle while it
    // sleeps. Any other clock never looks at the tracker, and a thread that is
    // always "busy" would only stall test clocks elsewhere in the process.
    tracked_ = dynamic_cast<const TestClock*>(clock_.get()) != nullptr;
    if (tracked_) tracker_.begin();
    // Started last, once the clock, the sink and the tracker are ready for runClock to use.
    clockThread_ = std::jthread([this](std::stop_token stop) { runClock(stop); });
}

MediaPlayer::~MediaPlayer() {
    // Stop is requested before the wake. runClock checks for it under the mutex before it takes a
    // wake token, so it either sees the stop or holds the token that is about to fire.
    clockThread_.request_stop();
    {
        std::lock_guard lock(mutex_);
        wakeClockLocked();
    }
    clockThread_.join();
    // Declared outside the locked block, so the decoders moved into it are destroyed only after
    // the mutex is free.
    Deferred deferred;
    {
        std::lock_guard lock(mutex_);
        detachLocked(deferred);
        if (openFormat_ && sink_) sink_->close();
    }
}

// ---------------------------------------------------------------- clock thread

void MediaPlayer::runClock(std::stop_token stop) {
    ActivityTracker::Scope scope(tracked_ ? &tracker_ : nullptr);
    while (true) {
        std::stop_token wake;
        std::optional<Clock::Duration> due;
        {
            std::lock_guard lock(mutex_);
            if (stop.stop_requested()) break;
            // Taken under the same lock that computes the deadline. A change made after the lock
            // is released fires this very token, so no wake is lost between here and the sleep.
            wake = wake_.get_token();
            due = nextWakeLocked();
        }
        (void)clock_->sleep(due.value_or(idleSleep), wake);
        Deferred deferred;
        {
            std::lock_guard lock(mutex_);
            if (stop.stop_requested()) break;
            // Works out afresh what is due from the clock, so waking early does no harm: nothing
            // fires and the loop sleeps again.
            processDueLocked(deferred);
        }
        deferred.run();
    }
    if (tracked_) tracker_.end();
}

// No value means nothing can fall due, as when the queue is empty or playback is paused, and the
// thread then sleeps until it is woken.
std::optional<Clock::Duration> MediaPlayer::nextWakeLocked() const {
    if (queue_.empty() || rate_ == 0) return std::nullopt;
    const MediaTime end = range_.end();
    // An end already handled is no longer a deadline, or the thread would spin on it without
    // sleeping.
    MediaTime deadline = endReached_ ? MediaTime::positiveInfinity : end;
    if (failure_) deadline = MediaTime::minimum(deadline, failureStopLocked());
    // A multiple beyond the end is left out, since item time never gets there.
    for (const auto& [id, o] : timeObservers_)
        if (o.next <= end) deadline = MediaTime::minimum(deadline, o.next);
    if (!deadline.isNumeric()) return std::nullopt;
    const MediaTime left = deadline - currentTimeLocked();
    return left <= MediaTime::zero ? Clock::Duration{0} : nanosecondsCeil(left);
}

void MediaPlayer::processDueLocked(Deferred& deferred) {
    if (queue_.empty() || rate_ == 0) return;
    const MediaTime raw = media_detail::Timebase{anchorItemTime_, anchorClock_, rate_}.itemTime(clock_->now());
    // Tested before the end, so when the damage and the end fall at the same instant, the failure
    // is reported and the end is not.
    if (failure_ && raw >= failureStopLocked()) return stopForFailureLocked(deferred);
    const MediaTime end = range_.end();
    const MediaTime now = MediaTime::minimum(raw, end);
    // An observer that is several multiples behind is called once, with the current time. With an
    // interval of 0.5 s and a next time of 1 s, waking at 2.3 s gives one call with 2.3 s and a
    // next time of 2.5 s.
    for (auto& [id, o] : timeObservers_) {
        if (o.next > now) continue;
        deferred.calls.push_back([callback = o.callback, now] { (*callback)(now); });
        o.next = nextMultipleAfter(now, o.interval);
    }
    if (raw < end) return;
    if (!endReached_) return handleEndLocked(deferred);
    // Playing on from the end of an item that already ended: it stays there.
    setTimebaseLocked(end);
    rate_ = 0;
    publishLocked();
    if (audioPlaying_) sink_->pause();
}

// Three outcomes: start the next loop pass, move on to the next item, or stop at the end. The end
// observers are queued first in each case, and their calls hold the item, which may leave the
// queue below.
void MediaPlayer::handleEndLocked(Deferred& deferred) {
    endReached_ = true;
    const std::shared_ptr<PlayerItem> item = queue_.front();
    for (const auto& [id, observer] : endObservers_) deferred.calls.push_back([observer, item] { (*observer)(item); });
    const MediaTime end = range_.end();
    if (looping_) {
        // The next pass starts at the instant this one ended, so no time is lost or gained.
        anchorClock_ += nanosecondsCeil(end - anchorItemTime_);
        // The anchor moves by the length of the pass, not to the present. If a 2 s range began at
        // clock time 10 s and the thread wakes at 12.003 s, the new pass is anchored at 12 s and
        // already stands at 0.003 s.
        anchorItemTime_ = range_.start;
        ++pass_;
        ++loopCount_;
        endReached_ = false;
        {
            std::lock_guard lock(item->shared_->mutex);
            // The decoder may have gone on to this pass by itself. It is asked to start over only
            // when its pass is behind, and the generation stays the same because this is still the
            // same request.
            if (video_ && item->shared_->decodingPass < pass_)
                video_->requestLocked({generation_, pass_, range_.start, MediaTime::zero, MediaTime::zero});
        }
        publishLocked();
        resetObserversLocked();
        return;
    }
    // With nothing queued behind the item, advance ends like pause. The rate is left alone here,
    // so the next item plays on at once.
    if (actionAtItemEnd_ == PlayerActionAtItemEnd::advance && queue_.size() > 1) {
        detachLocked(deferred);
        queue_.pop_front();
        makeCurrentLocked(deferred);
        return;
    }
    setTimebaseLocked(end);
    rate_ = 0;
    publishLocked();
    if (audioPlaying_) sink_->pause();
}

// ---------------------------------------------------------------- state helpers

MediaTime MediaPlayer::currentTimeLocked() const {
    // Bounded because the clock runs on past the end, or past the damage, until the clock thread
    // wakes and stops it.
    const MediaTime t = media_detail::Timebase{anchorItemTime_, anchorClock_, rate_}.itemTime(clock_->now());
    const MediaTime bounded = MediaTime::minimum(t, range_.end());
    return failure_ ? MediaTime::minimum(bounded, failureStopLocked()) : bounded;
}

// Playback runs on to the end of the last frame decoded before the damage; a
// request that failed before showing anything beyond where it started stops
// where it is.
MediaTime MediaPlayer::failureStopLocked() const {
    // With the anchor at 3 s, a `shownUntil` of 5 s gives 5 s, while 2 s or a time that is not
    // numeric gives 3 s. Stopping moves the anchor to this point, so playing again from there is
    // due to stop at once.
    const MediaTime& until = failure_->shownUntil;
    return until.isNumeric() && until > anchorItemTime_ ? until : anchorItemTime_;
}

// Leaves failure_ set, so another play stops and reports again; startAtLocked and detachLocked are
// what clear it.
void MediaPlayer::stopForFailureLocked(Deferred& deferred) {
    const std::shared_ptr<PlayerItem> item = queue_.front();
    item->setStatus(PlayerItemStatus::failed, failure_->error);
    setTimebaseLocked(failureStopLocked());
    rate_ = 0;
    publishLocked();
    if (audioPlaying_) sink_->pause();
    for (const auto& [id, observer] : failureObservers_)
        deferred.calls.push_back([observer, item, error = failure_->error] { (*observer)(item, error); });
}

// Changes the player's own anchor only; callers follow it with publishLocked so the item's shared
// state agrees. A caller changing the rate must do this first, as the current time depends on the
// old rate.
void MediaPlayer::setTimebaseLocked(const MediaTime& itemTime) {
    anchorItemTime_ = itemTime;
    anchorClock_ = clock_->now();
}

// Takes the item's mutex while mutex_ is held, so code holding the item's mutex must not call in
// here or wait for mutex_.
void MediaPlayer::publishLocked() {
    if (queue_.empty()) return;
    auto& shared = *queue_.front()->shared_;
    std::lock_guard lock(shared.mutex);
    shared.timebase = {anchorItemTime_, anchorClock_, rate_};
    shared.generation = generation_;
    shared.pass = pass_;
    shared.range = range_;
    shared.looping = looping_;
    shared.changed.notify_all();
}

// Needed after each jump in item time, or observers would wait for multiples of the old position.
// A multiple landed on exactly is not reported: at 4 s with an interval of 1 s, the next is 5 s.
void MediaPlayer::resetObserversLocked() {
    const MediaTime now = currentTimeLocked();
    for (auto& [id, o] : timeObservers_) o.next = nextMultipleAfter(now, o.interval);
}

void MediaPlayer::wakeClockLocked() {
    // A stop source fires only once, so a new one is put in place for the next sleep.
    wake_.request_stop();
    wake_ = std::stop_source();
}

void MediaPlayer::interruptSeekLocked(Deferred& deferred) {
    if (!pendingSeek_) return;
    if (pendingSeek_->completion) deferred.calls.push_back([c = std::move(pendingSeek_->completion)] { c(false); });
    pendingSeek_.reset();
}

// Must run while the old item is still at the front of the queue, so callers detach before they
// pop or clear. The sink stays open, to be reused by an item of the same format.
void MediaPlayer::detachLocked(Deferred& deferred) {
    interruptSeekLocked(deferred);
    if (!queue_.empty()) {
        auto& shared = *queue_.front()->shared_;
        std::lock_guard lock(shared.mutex);
        shared.clock.reset();
        shared.frames.clear();
        ++shared.generation;  // whatever the decoder is doing is stale now
        shared.changed.notify_all();
    }
    failure_.reset();
    // Moved out rather than destroyed here: joining a decode thread that is waiting for mutex_ in
    // onLanded or onFailed would deadlock.
    deferred.oldVideo = std::move(video_);
    deferred.oldAudio = std::move(audio_);
    audioPlaying_ = false;
}

// Expects the previous item to be detached. A rate of 1 survives a change of item, but an emptied
// queue falls back to 0.
void MediaPlayer::makeCurrentLocked(Deferred& deferred) {
    pass_ = 0;
    endReached_ = false;
    if (queue_.empty()) {
        rate_ = 0;
        range_ = MediaTimeRange::zero;
        return;
    }
    const std::shared_ptr<PlayerItem> item = queue_.front();
    range_ = item->playableRange();
    // The loop range is cut to what the item can play. For an item of 0 to 10 s, a loop of 8 to 12
    // s becomes 8 to 10 s, and one of 20 to 25 s is ignored in favour of the whole item.
    if (looping_ && loopRange_.isValid() && !loopRange_.isEmpty()) {
        const MediaTimeRange inside = range_.intersection(loopRange_);
        if (!inside.isEmpty()) range_ = inside;
    }
    const auto videos = item->asset().tracks(MediaType::video);
    const auto sounds = item->asset().tracks(MediaType::audio);
    if (videos.empty() && sounds.empty())
        item->setStatus(PlayerItemStatus::failed,
                        MediaError{MediaErrorCode::noSuchTrack, item->asset().url(), "nothing to play"});
    else
        item->setStatus(PlayerItemStatus::readyToPlay);
    {
        std::lock_guard lock(item->shared_->mutex);
        item->shared_->clock = clock_;
        item->shared_->frames.clear();
    }
    if (!videos.empty())
        video_ = std::make_unique<VideoDecodeAhead>(
            item->asset().url(), videos.front().trackID, videos.front().preferredTransform,
            videos.front().timeRange.end(), item->shared_,
            [this](std::uint64_t g, MediaTime start, bool tolerated) { onLanded(g, start, tolerated); },
            [this](std::uint64_t g, MediaError e, MediaTime until) { onFailed(g, std::move(e), until); });
    const auto format = sounds.empty() ? std::nullopt : audioFormatOf(sounds.front());
    if (sink_ && format) {
        // The sink is reopened only when the format changes. A refused open leaves no format, so
        // the next item with sound tries again.
        if (openFormat_ != format) {
            if (openFormat_) sink_->close();
            openFormat_ = sink_->open(*format) ? format : std::nullopt;
        }
        if (openFormat_) {
            audioPlaying_ = true;
            audio_ = std::make_unique<AudioFeeder>(item->asset(), sounds.front().trackID, *format, sink_, item->shared_);
            rate_ != 0 ? sink_->resume() : sink_->pause();
        }
    }
    startAtLocked(range_.start, MediaTime::zero, MediaTime::zero, deferred);
}

// The common path for a new item and a seek; the queue must not be empty. Raising the generation
// makes reports on earlier requests stale.
void MediaPlayer::startAtLocked(const MediaTime& time, const MediaTime& before, const MediaTime& after,
                                Deferred& deferred) {
    interruptSeekLocked(deferred);
    ++generation_;
    endReached_ = false;
    failure_.reset();  // the new request decodes afresh from its target
    // A target outside the range is clamped: 12 s in a range of 0 to 10 s becomes 10 s.
    const MediaTime target = MediaTime::maximum(range_.start, MediaTime::minimum(time, range_.end()));
    setTimebaseLocked(target);
    publishLocked();
    auto& shared = *queue_.front()->shared_;
    {
        std::lock_guard lock(shared.mutex);
        // Clearing and requesting share one hold of the item's mutex, so nobody who takes it can
        // see the emptied buffer without the new request.
        shared.frames.clear();
        if (video_) video_->requestLocked({generation_, pass_, target, before, after});
    }
    if (audio_) {
        sink_->flush();  // also frees a write blocked on a full device buffer
        audio_->start(target);
    }
    resetObserversLocked();
    wakeClockLocked();
}

void MediaPlayer::onLanded(std::uint64_t generation, MediaTime frameStart, bool withinTolerance) {
    Deferred deferred;
    {
        std::lock_guard lock(mutex_);
        // A retired decoder can still report until it is joined. Emptying the queue does not raise
        // the generation, hence the second test.
        if (generation != generation_ || queue_.empty()) return;
        // A landing proves that decoding works again, so a seek away from the damage makes a
        // failed item ready.
        if (!failure_ && queue_.front()->status() == PlayerItemStatus::failed)
            queue_.front()->setStatus(PlayerItemStatus::readyToPlay);
        // Within the tolerances the clock moves to the frame rather than the frame to the clock.
        // The sound restarts there too, to stay in step with the picture.
        if (withinTolerance && frameStart != anchorItemTime_) {
            setTimebaseLocked(frameStart);
            publishLocked();
            if (audio_) audio_->start(frameStart);
            resetObserversLocked();
            wakeClockLocked();
        }
        if (pendingSeek_ && pendingSeek_->generation == generation) {
            if (pendingSeek_->completion) deferred.calls.push_back([c = std::move(pendingSeek_->completion)] { c(true); });
            pendingSeek_.reset();
        }
    }
    deferred.run();
}

// The frames decoded before the damage are in the buffer: the clock runs on
// through them and stops after the last, at once when it is there already.
// Paused, nothing stops yet: playing from the pause runs up to the damage.
void MediaPlayer::onFailed(std::uint64_t generation, MediaError error, MediaTime shownUntil) {
    Deferred deferred;
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_ || queue_.empty()) return;
        interruptSeekLocked(deferred);
        // Set before the test below, because failureStopLocked reads it.
        failure_ = Failure{std::move(error), shownUntil};
        if (rate_ != 0 && currentTimeLocked() >= failureStopLocked()) stopForFailureLocked(deferred);
        wakeClockLocked();
    }
    deferred.run();
}

// ---------------------------------------------------------------- queue

void MediaPlayer::replaceCurrentItem(std::shared_ptr<PlayerItem> item) {
    Deferred deferred;
    {
        std::lock_guard lock(mutex_);
        detachLocked(deferred);
        looping_ = false;
        if (!queue_.empty()) queue_.pop_front();
        if (item) queue_.push_front(std::move(item));
        makeCurrentLocked(deferred);
    }
    deferred.run();
}

void MediaPlayer::insert(std::shared_ptr<PlayerItem> item) {
    if (!item) return;
    Deferred deferred;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(item));
        // Later items just wait their turn. If play was called on the empty queue, the first item
        // starts playing at once.
        if (queue_.size() == 1) makeCurrentLocked(deferred);
    }
    deferred.run();
}

void MediaPlayer::advanceToNextItem() {
    Deferred deferred;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        detachLocked(deferred);
        looping_ = false;
        queue_.pop_front();
        makeCurrentLocked(deferred);
    }
    deferred.run();
}

void MediaPlayer::removeAllItems() {
    Deferred deferred;
    {
        std::lock_guard lock(mutex_);
        detachLocked(deferred);
        looping_ = false;
        queue_.clear();
        makeCurrentLocked(deferred);
    }
    deferred.run();
}

std::vector<std::shared_ptr<PlayerItem>> MediaPlayer::items() const {
    std::lock_guard lock(mutex_);
    return {queue_.begin(), queue_.end()};
}

std::shared_ptr<PlayerItem> MediaPlayer::currentItem() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() ? nullptr : queue_.front();
}

void MediaPlayer::setActionAtItemEnd(PlayerActionAtItemEnd action) {
    std::lock_guard lock(mutex_);
    actionAtItemEnd_ = action;
}

// ---------------------------------------------------------------- looping

void MediaPlayer::loop(std::shared_ptr<PlayerItem> templateItem, MediaTimeRange range) {
    if (!templateItem) return;
    Deferred deferred;
    {
        std::lock_guard lock(mutex_);
        detachLocked(deferred);
        queue_.clear();
        queue_.push_back(std::move(templateItem));
        // Set together with the range before makeCurrentLocked, which reads both to cut the
        // playable range.
        looping_ = true;
        loopRange_ = range;
        loopCount_ = 0;
        makeCurrentLocked(deferred);
    }
    deferred.run();
}

// The range in use is kept, so the last pass ends at the end of the loop range, not of the item,
// and then follows the action set for item ends.
void MediaPlayer::disableLooping() {
    std::lock_guard lock(mutex_);
    looping_ = false;
    publishLocked();
}

bool MediaPlayer::isLooping() const {
    std::lock_guard lock(mutex_);
    return looping_;
}

// Counts the restarts since loop() was called; the final pass after disableLooping adds nothing.
int MediaPlayer::loopCount() const {
    std::lock_guard lock(mutex_);
    return loopCount_;
}

// ---------------------------------------------------------------- time

bool MediaPlayer::setRate(float rate) {
    // NaN is unequal to both values, so it is refused as well.
    if (rate != 0.0f && rate != 1.0f) return false;
    const int newRate = rate == 0.0f ? 0 : 1;
    std::lock_guard lock(mutex_);
    if (newRate == rate_) return true;
    // Fixes the time reached at the old rate before the rate changes; otherwise the span since the
    // last anchor would be measured at the new one.
    setTimebaseLocked(currentTimeLocked());
    rate_ = newRate;
    publishLocked();
    if (audioPlaying_) newRate != 0 ? sink_->resume() : sink_->pause();
    resetObserversLocked();
    wakeClockLocked();
    return true;
}

float MediaPlayer::rate() const {
    std::lock_guard lock(mutex_);
    return static_cast<float>(rate_);
}

MediaTime MediaPlayer::currentTime() const {
    std::lock_guard lock(mutex_);
    return queue_.empty() ? MediaTime::zero : currentTimeLocked();
}

void MediaPlayer::seek(const MediaTime& time, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter,
                       SeekCompletion completion) {
    Deferred deferred;
    {
        std::lock_guard lock(mutex_);
        // No request is made for an empty queue or a time that is not numeric, and a seek already
        // under way carries on.
        if (queue_.empty() || !time.isNumeric()) {
            if (completion) deferred.calls.push_back([c = std::move(completion)] { c(false); });
        } else {
            startAtLocked(time, toleranceBefore, toleranceAfter, deferred);
            if (video_) {
                // Stored after startAtLocked, which raises the generation and would have
                // interrupted it. The landing cannot slip in before this, as onLanded waits for
                // mutex_.
                pendingSeek_ = PendingSeek{generation_, std::move(completion)};
            } else if (completion) {
                // Without video no landing will come, so the seek counts as finished and the
                // completion runs on the calling thread before seek returns.
                deferred.calls.push_back([c = std::move(completion)] { c(true); });
            }
        }
    }
    deferred.run();
}

// ---------------------------------------------------------------- events

MediaPlayer::ObserverID MediaPlayer::addPeriodicTimeObserver(const MediaTime& interval, TimeObserver observer) {
    // Real IDs start at 1, so 0 tells the caller that nothing was added.
    if (!interval.isNumeric() || interval <= MediaTime::zero || !observer) return 0;
    std::lock_guard lock(mutex_);
    const ObserverID id = nextObserverID_++;
    const MediaTime now = queue_.empty() ? MediaTime::zero : currentTimeLocked();
    timeObservers_[id] =
        PeriodicObserver{interval, std::make_shared<TimeObserver>(std::move(observer)), nextMultipleAfter(now, interval)};
    // The new observer may be due before the deadline the thread is sleeping towards.
    wakeClockLocked();
    return id;
}

MediaPlayer::ObserverID MediaPlayer::addEndObserver(EndObserver observer) {
    if (!observer) return 0;
    std::lock_guard lock(mutex_);
    const ObserverID id = nextObserverID_++;
    endObservers_[id] = std::make_shared<EndObserver>(std::move(observer));
    return id;
}

MediaPlayer::ObserverID MediaPlayer::addFailureObserver(FailureObserver observer) {
    if (!observer) return 0;
    std::lock_guard lock(mutex_);
    const ObserverID id = nextObserverID_++;
    failureObservers_[id] = std::make_shared<FailureObserver>(std::move(observer));
    return id;
}

// IDs come from one counter shared by the three maps, so at most one of these erases finds
// anything. A call already queued holds its own reference to the callback and may still run after
// this returns.
void MediaPlayer::removeObserver(ObserverID id) {
    std::lock_guard lock(mutex_);
    timeObservers_.erase(id);
    endObservers_.erase(id);
    failureObservers_.erase(id);
    wakeClockLocked();
}

bool MediaPlayer::isPlayingAudio() const {
    std::lock_guard lock(mutex_);
    return audioPlaying_;
}

} // namespace tw
