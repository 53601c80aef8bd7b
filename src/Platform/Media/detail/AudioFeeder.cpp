#include "Platform/Media/detail/AudioFeeder.h"

#include "Platform/Media/MediaReader.h"

#include <chrono>

namespace tw::media_detail {

AudioFeeder::AudioFeeder(Asset asset, int trackID, AudioFormat format, std::shared_ptr<AudioSink> sink,
                         std::shared_ptr<PlaybackShared> shared)
    : asset_(std::move(asset)), trackID_(trackID), format_(format), sink_(std::move(sink)), shared_(std::move(shared)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

AudioFeeder::~AudioFeeder() {
    thread_.request_stop();
    // A write waits while the device is full, and a paused device never
    // drains: flush it free (again, should another write start before the
    // thread sees the stop). A playing device frees it within its buffer's
    // length, and an idle feeder is already waiting for a start, so neither
    // loses the sound the sink's next feeder has begun writing.
    std::unique_lock lock(mutex_);
    while (!changed_.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished_; })) {
        lock.unlock();
        sink_->flush();
        lock.lock();
    }
    lock.unlock();
    thread_.join();
}

void AudioFeeder::start(const MediaTime& time) {
    std::lock_guard lock(mutex_);
    pending_ = time;
    changed_.notify_all();
}

bool AudioFeeder::interrupted(const std::stop_token& stop) {
    std::lock_guard lock(mutex_);
    return stop.stop_requested() || pending_.has_value();
}

void AudioFeeder::run(std::stop_token stop) {
    struct Finished {
        AudioFeeder& feeder;
        ~Finished() {
            std::lock_guard lock(feeder.mutex_);
            feeder.finished_ = true;
            feeder.changed_.notify_all();
        }
    } finished{*this};
    while (true) {
        MediaTime from;
        {
            std::unique_lock lock(mutex_);
            if (!changed_.wait(lock, stop, [&] { return pending_.has_value(); })) return;
            from = *pending_;
            pending_.reset();
        }
        sink_->flush();
        while (true) {
            MediaTimeRange range;
            {
                std::lock_guard lock(shared_->mutex);
                range = shared_->range;
            }
            if (!feed(from, range, stop)) break;
            std::lock_guard lock(shared_->mutex);
            if (!shared_->looping) break;
            from = shared_->range.start;
        }
    }
}

bool AudioFeeder::feed(const MediaTime& from, const MediaTimeRange& range, const std::stop_token& stop) {
    auto reader = MediaReader::make(asset_);
    if (!reader) return false;
    (*reader)->setTimeRange(MediaTimeRange::fromStartEnd(from, range.end()));
    auto output = (*reader)->addAudioOutput(trackID_, {format_.sampleFormat, format_.sampleRate, format_.channelCount});
    if (!output || !(*reader)->startReading()) return false;
    while (auto buffer = (*output)->copyNextBuffer()) {
        if (interrupted(stop)) return false;
        sink_->write(*buffer);
    }
    // A damaged audio track only silences the rest of this pass.
    return !interrupted(stop);
}

} // namespace tw::media_detail
