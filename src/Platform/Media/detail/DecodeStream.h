#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/detail/FFmpeg.h"

#include <expected>
#include <filesystem>
#include <memory>

namespace tw::media_detail {

// One track of a file opened for reading on its own demuxer, so that outputs
// on different threads never share FFmpeg state. With `decode`, frames come
// out of a multi-threaded decoder that treats damaged data as an error.
class DecodeStream {
public:
    // Frame threading keeps a frame in flight per core: at 4K that is
    // hundreds of megabytes, which a reader of a few frames (a filmstrip) need not pay.
    // A player's decoder (`playback`) runs the frame threads its pictures'
    // budget allows (playbackDecoderThreads).
    enum class Threading { framesAndSlices, slicesOnly, playback };
    // `threadCount` bounds the decoder's threads with frames and slices; 0 lets
    // the decoder take one per allowed CPU.
    static std::expected<std::unique_ptr<DecodeStream>, MediaError> open(const std::filesystem::path& file, int trackID,
                                                                         bool decode,
                                                                         Threading threading = Threading::framesAndSlices,
                                                                         int threadCount = 0);

    // Leaves undecoded the pictures no other picture refers to (a stream's
    // non-reference B frames), from the next packet on; they are then never
    // returned. Safe to switch at any time, as nothing depends on them.
    void skipUnreferencedPictures(bool skip);

    // Positions at the last keyframe at or before `time` (track timeline); a
    // time at or before zero goes back to the start.
    void seek(const MediaTime& time);
    // The next decoded frame; null at the end.
    std::expected<FramePtr, MediaError> nextFrame();
    // The next packet of the track as stored; null at the end.
    std::expected<PacketPtr, MediaError> nextPacket();

    AVStream* stream() const { return context_->streams[index_]; }
    AVCodecContext* decoder() const { return decoder_.get(); }
    AVRational timeBase() const { return stream()->time_base; }
    MediaTime frameTime(const AVFrame& frame) const;
    MediaTime frameDuration(const AVFrame& frame) const;

private:
    DecodeStream() = default;

    std::filesystem::path file_;
    InputContextPtr context_;
    CodecContextPtr decoder_;
    int index_ = -1;
    bool flushed_ = false;
    bool read_ = false;  // a packet was read since the stream was opened
    PacketPtr packet_ = makePacket();
};

} // namespace tw::media_detail
