#pragma once

// FFmpeg headers and small RAII helpers, for this folder's .cpp files only.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libavutil/timecode.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/MediaError.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <string>

namespace tw::media_detail {

struct InputContextDeleter {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsDeleter {
    void operator()(SwsContext* c) const { sws_freeContext(c); }
};
struct SwrDeleter {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
// The pool itself goes once the last buffer a codec still holds comes back.
struct BufferPoolDeleter {
    void operator()(AVBufferPool* p) const { av_buffer_pool_uninit(&p); }
};

using InputContextPtr = std::unique_ptr<AVFormatContext, InputContextDeleter>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using BufferPoolPtr = std::unique_ptr<AVBufferPool, BufferPoolDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;

inline FramePtr makeFrame() { return FramePtr(av_frame_alloc()); }
inline PacketPtr makePacket() { return PacketPtr(av_packet_alloc()); }

std::string errorText(int averror);
MediaError mediaError(MediaErrorCode code, const std::filesystem::path& file, int averror);

// Opens and probes a file. `rawSampleTimes` asks the movie demuxer to ignore the
// edit list, so timestamps are those of the sample table.
std::expected<InputContextPtr, MediaError> openInput(const std::filesystem::path& file, bool rawSampleTimes = false);
// The stream whose id (the movie's track ID) is `trackID`, or -1.
int streamIndexForTrack(const AVFormatContext* context, int trackID);

MediaTime toMediaTime(std::int64_t ts, AVRational timeBase);
// `time` in `timeBase` ticks, rounded to the nearest tick.
std::int64_t toTicks(const MediaTime& time, AVRational timeBase);

std::string fourCCString(std::uint32_t tag);
std::uint32_t fourCCFromString(const std::string& code);

} // namespace tw::media_detail
