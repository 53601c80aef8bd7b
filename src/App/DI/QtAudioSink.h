#pragma once

#include "App/DI/SoundQueue.h"
#include "Platform/Media/AudioSink.h"

#include <memory>

class QThread;

namespace tw {

// A player's sound through Qt Multimedia to the default output device. The
// device is fed on a thread of its own from a short queue that the player's
// audio thread fills, so the window's thread and the player never wait on
// each other. With no output device (or none for the format), open() says no
// and the player plays silently.
class QtAudioSink final : public AudioSink {
public:
    QtAudioSink();
    ~QtAudioSink() override;
    QtAudioSink(const QtAudioSink&) = delete;
    QtAudioSink& operator=(const QtAudioSink&) = delete;

    bool open(const AudioFormat& format) override;
    void write(const AudioSampleBuffer& samples) override;
    void pause() override;
    void resume() override;
    void flush() override;
    void close() override;

private:
    class Device;
    SoundQueue queue_;
    std::unique_ptr<QThread> thread_;
    Device* device_;  // lives on thread_
};

} // namespace tw
