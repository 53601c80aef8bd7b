#pragma once

#include "Platform/Media/AudioSampleBuffer.h"

namespace tw {

struct AudioFormat {
    int sampleRate = 48000;
    int channelCount = 2;
    AudioSampleFormat sampleFormat = AudioSampleFormat::float32;

    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

// Where a player sends its sound. The app implements it over the sound
// device; a player without a sink, or whose sink cannot open, plays silently
// and its clock runs on regardless.
//
// Calls come from the player's audio thread (write, flush) and from whichever
// thread drives the player (open, pause, resume, close; with the player's lock
// held, so they must not call the player). `write` may block while the
// device's buffer is full, which is how the device paces decoding, but must
// return promptly once flush() or close() is called from another thread.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // False when no device can play this format; the player then stays silent.
    virtual bool open(const AudioFormat& format) = 0;
    virtual void write(const AudioSampleBuffer& samples) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Drops everything written and not yet heard (a seek or a new item follows).
    virtual void flush() = 0;
    virtual void close() {}
};

} // namespace tw
