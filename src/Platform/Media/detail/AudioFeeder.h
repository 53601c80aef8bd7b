#pragma once

#include "Platform/Media/Asset.h"
#include "Platform/Media/AudioSink.h"
#include "Platform/Media/detail/PlaybackShared.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace tw::media_detail {

// Decodes one audio track from a start time and writes it to the sink on its
// own thread; the sink's blocking write paces it. A new start flushes the sink
// first. With looping on it carries on from the start of the range.
class AudioFeeder {
public:
    AudioFeeder(Asset asset, int trackID, AudioFormat format, std::shared_ptr<AudioSink> sink,
                std::shared_ptr<PlaybackShared> shared);
    ~AudioFeeder();
    AudioFeeder(const AudioFeeder&) = delete;
    AudioFeeder& operator=(const AudioFeeder&) = delete;

    void start(const MediaTime& time);

private:
    void run(std::stop_token stop);
    // False when a new start or a stop came first.
    bool feed(const MediaTime& from, const MediaTimeRange& range, const std::stop_token& stop);
    bool interrupted(const std::stop_token& stop);

    Asset asset_;
    int trackID_;
    AudioFormat format_;
    std::shared_ptr<AudioSink> sink_;
    std::shared_ptr<PlaybackShared> shared_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::optional<MediaTime> pending_;
    bool finished_ = false;  // the thread has ended (under mutex_)
    std::jthread thread_;
};

} // namespace tw::media_detail
