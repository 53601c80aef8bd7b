#pragma once

#include "Platform/Media/MediaWriter.h"
#include "Platform/Media/detail/FFmpeg.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tw {

namespace media_detail {
// The timecode string of a timecode sample, e.g. "01:00:00;00".
std::optional<std::string> timecodeString(const FormatDescription& format, const MediaSample& sample);
} // namespace media_detail

struct MediaWriterInput::Shared {
    enum class Kind { video, audio, passThrough, timecode };
    Kind kind = Kind::video;
    std::weak_ptr<MediaWriter::Impl> writer;
    std::mutex lock;  // taken before the writer's lock, never after

    int streamIndex = -1;
    AVRational packetTimeBase{0, 1};
    media_detail::CodecContextPtr encoder;
    bool finished = false;
    bool sawSample = false;  // guarded by the writer's lock
    std::int64_t lastPacketDts = AV_NOPTS_VALUE;  // the encoder's packets' decode times, packet ticks

    // Video.
    VideoEncoderSettings video;
    std::int64_t ticksPerFrame = 0;
    std::int64_t lastPts = INT64_MIN;
    media_detail::SwsPtr scaler;
    // Buffers of the encoder's frames, reused once the encoder lets go of them.
    media_detail::BufferPoolPtr framePool;

    // Audio.
    media_detail::SwrPtr resampler;
    int resamplerRate = 0;
    int resamplerChannels = 0;
    AudioSampleFormat resamplerFormat = AudioSampleFormat::float32;
    AVAudioFifo* fifo = nullptr;
    std::int64_t nextSample = AV_NOPTS_VALUE;  // pts of the fifo's first sample, encoder ticks

    // Pass-through and timecode.
    FormatDescription format;

    ~Shared() {
        if (fifo) av_audio_fifo_free(fifo);
    }
};

struct MediaWriter::Impl {
    std::filesystem::path file;
    MediaFileType type = MediaFileType::quickTimeMovie;
    AVFormatContext* output = nullptr;
    FileWrites writes;

    mutable std::mutex lock;
    MediaWriterStatus status = MediaWriterStatus::unknown;
    std::optional<MediaError> error;
    std::vector<std::shared_ptr<MediaWriterInput::Shared>> inputs;
    std::vector<MetadataItem> metadata;
    bool fastStart = false;
    MediaTime sessionStart = MediaTime::invalid;
    bool headerWritten = false;
    std::int64_t packetsWritten = 0;
    std::vector<std::pair<int, media_detail::PacketPtr>> pending;  // input index, packet in input time base
    std::optional<std::string> timecode;

    ~Impl();
    // All under `lock`.
    void failLocked(MediaError e);
    bool submitLocked(MediaWriterInput::Shared& input, AVPacket* packet);
    bool writeHeaderIfReadyLocked();
    bool writeLocked(MediaWriterInput::Shared& input, AVPacket* packet);
    void closeAndRemoveLocked();
    int indexOf(const MediaWriterInput::Shared& input) const;
};

} // namespace tw
