#pragma once

#include "Platform/Foundation/MediaTime.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

enum class AudioSampleFormat { float32, int16 };

// Interleaved PCM with the time of its first sample.
struct AudioSampleBuffer {
    MediaTime presentationTime = MediaTime::invalid;
    int sampleRate = 0;
    int channelCount = 0;
    AudioSampleFormat format = AudioSampleFormat::float32;
    std::vector<std::uint8_t> data;

    std::size_t bytesPerFrame() const {
        return static_cast<std::size_t>(channelCount) * (format == AudioSampleFormat::float32 ? 4u : 2u);
    }
    std::size_t frameCount() const { return bytesPerFrame() == 0 ? 0 : data.size() / bytesPerFrame(); }
    MediaTime duration() const {
        return sampleRate > 0 ? MediaTime::make(static_cast<std::int64_t>(frameCount()), sampleRate) : MediaTime::invalid;
    }
};

} // namespace tw
