/*
 * Reads one track of a file and, if asked, decodes it. open sets up the demuxer and the decoder;
 * after that nextFrame drains the decoder and feeds it from nextPacket whenever it runs dry. Both
 * calls advance the same read position, so packets taken directly never reach the decoder. At the
 * end of the file an empty packet makes the decoder give up the frames it still holds, and
 * flushed_ remembers this until a seek. There is no locking, so a stream is for one thread at a
 * time.
 */
#include "Platform/Media/detail/DecodeStream.h"

#include "Platform/Foundation/AllowedCpus.h"
#include "Platform/Media/PlaybackDecoderThreads.h"
#include "Platform/Media/detail/TrackInfo.h"

#include <algorithm>

namespace tw::media_detail {

std::expected<std::unique_ptr<DecodeStream>, MediaError> DecodeStream::open(const std::filesystem::path& file,
                                                                            int trackID, bool decode,
                                                                            Threading threading, int threadCount) {
    auto input = openInput(file);
    if (!input) return std::unexpected(input.error());
    // The constructor is private, which rules out make_unique. Each early return below frees
    // whatever has been set up so far.
    std::unique_ptr<DecodeStream> s(new DecodeStream());
    s->file_ = file;
    s->context_ = std::move(*input);
    s->index_ = streamIndexOf(s->context_.get(), trackID);
    if (s->index_ < 0)
        return std::unexpected(MediaError{MediaErrorCode::noSuchTrack, file, "track " + std::to_string(trackID)});
    // Lets the demuxer drop the other tracks' packets early; nextPacket still checks the index of
    // what arrives.
    for (unsigned i = 0; i < s->context_->nb_streams; ++i)
        if (static_cast<int>(i) != s->index_) s->context_->streams[i]->discard = AVDISCARD_ALL;
    // Without a decoder only packets can be read; nextFrame needs a stream opened with decode.
    if (!decode) return s;
    const AVCodecParameters* par = s->stream()->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return std::unexpected(MediaError{MediaErrorCode::decoderUnavailable, file, avcodec_get_name(par->codec_id)});
    s->decoder_.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(s->decoder_.get(), par);
    s->decoder_->pkt_timebase = s->stream()->time_base;
    // slicesOnly gets one thread whatever threadCount says. A negative count becomes 0, which
    // leaves the choice to FFmpeg.
    s->decoder_->thread_count = threading == Threading::slicesOnly ? 1 : std::max(threadCount, 0);
    if (threading == Threading::playback && threadCount <= 0) {
        // The size of one decoded picture without row padding: 1920 × 1080 in 8-bit 4:2:0 is
        // 3110400 bytes. An unknown format or size gives a negative result, passed on as 0.
        const int bytes = av_image_get_buffer_size(static_cast<AVPixelFormat>(par->format), par->width, par->height, 1);
        const AVCodecDescriptor* descriptor = avcodec_descriptor_get(par->codec_id);
        const bool intraOnly = descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
        s->decoder_->thread_count =
            playbackDecoderThreads(bytes > 0 ? static_cast<std::size_t>(bytes) : 0, intraOnly,
                                   static_cast<int>(allowedCpuCount()));
    }
    s->decoder_->thread_type = threading == Threading::slicesOnly ? FF_THREAD_SLICE : FF_THREAD_FRAME | FF_THREAD_SLICE;
    // Makes the decoder fail on damage it detects instead of carrying on; nextFrame also checks
    // the flags of each frame. Like the thread settings, this has to be in place before the
    // decoder is opened.
    s->decoder_->err_recognition = AV_EF_EXPLODE;
    const int opened = avcodec_open2(s->decoder_.get(), codec, nullptr);
    if (opened < 0) return std::unexpected(mediaError(MediaErrorCode::decoderUnavailable, file, opened));
    return s;
}

void DecodeStream::skipUnreferencedPictures(bool skip) {
    if (decoder_) decoder_->skip_frame = skip ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
}

void DecodeStream::seek(const MediaTime& time) {
    if (!time.isNumeric()) return;
    // A stream not read yet is at its start already.
    if (time <= MediaTime::zero && !read_) return;
    const std::int64_t ts = toTicks(MediaTime::maximum(time, MediaTime::zero), timeBase());
    // A stream whose first frame starts after zero has no keyframe at or before
    // it: back to the start is then to its first keyframe.
    if (av_seek_frame(context_.get(), index_, ts, AVSEEK_FLAG_BACKWARD) < 0 && time <= MediaTime::zero)
        av_seek_frame(context_.get(), index_, ts, 0);
    // Drops the frames and references of the old position and lets a decoder that has reached its
    // end take packets again. With keyframes at 0 and 2 s, a seek to 3 s makes decoding resume at
    // 2 s, so a caller has to pass over the frames before its time.
    if (decoder_) avcodec_flush_buffers(decoder_.get());
    flushed_ = false;
}

std::expected<PacketPtr, MediaError> DecodeStream::nextPacket() {
    while (true) {
        PacketPtr packet = makePacket();
        // Set before the read, so a failed read counts too.
        read_ = true;
        const int read = av_read_frame(context_.get(), packet.get());
        // The end is an empty pointer, not an error.
        if (read == AVERROR_EOF) return PacketPtr{};
        if (read < 0) return std::unexpected(mediaError(MediaErrorCode::decodeFailed, file_, read));
        if (packet->stream_index != index_) continue;
        if (packet->flags & AV_PKT_FLAG_CORRUPT)
            return std::unexpected(MediaError{MediaErrorCode::decodeFailed, file_, "damaged sample data"});
        return packet;
    }
}

// Asks for a frame before sending anything, since a packet may yield no frame or several; sending
// only after EAGAIN means the decoder has room for the packet.
std::expected<FramePtr, MediaError> DecodeStream::nextFrame() {
    FramePtr frame = makeFrame();
    while (true) {
        const int received = avcodec_receive_frame(decoder_.get(), frame.get());
        if (received >= 0) {
            if (frame->decode_error_flags != 0)
                return std::unexpected(MediaError{MediaErrorCode::decodeFailed, file_, "damaged picture"});
            return frame;
        }
        if (received == AVERROR_EOF) return FramePtr{};
        if (received != AVERROR(EAGAIN)) return std::unexpected(mediaError(MediaErrorCode::decodeFailed, file_, received));
        // Everything was sent already, so a decoder that still asks for input has nothing more to
        // give.
        if (flushed_) return FramePtr{};
        auto packet = nextPacket();
        if (!packet) return std::unexpected(packet.error());
        // The decoder keeps its own reference to the data, so the packet may be freed at the end
        // of this pass.
        const int sent = avcodec_send_packet(decoder_.get(), packet->get());  // null flushes
        if (!*packet) flushed_ = true;
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF)
            return std::unexpected(mediaError(MediaErrorCode::decodeFailed, file_, sent));
    }
}

MediaTime DecodeStream::frameTime(const AVFrame& frame) const {
    // FFmpeg's best estimate comes first, as it can fill in for missing or broken timestamps.
    const std::int64_t ts = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    return toMediaTime(ts, timeBase());
}

MediaTime DecodeStream::frameDuration(const AVFrame& frame) const {
    // Audio is counted in samples, which is exact: 1024 at 48000 Hz are 1024/48000 s, whatever the
    // track's time base.
    if (decoder_ && decoder_->codec_type == AVMEDIA_TYPE_AUDIO && frame.sample_rate > 0)
        return MediaTime::make(frame.nb_samples, frame.sample_rate);
    if (frame.pkt_duration > 0) return toMediaTime(frame.pkt_duration, timeBase());
    const AVRational rate = stream()->avg_frame_rate;
    // One frame at the average rate, in the track's timescale: 30000/1001 frames a second at a
    // 1/90000 time base make 3003/90000 s.
    if (rate.num > 0 && rate.den > 0) return toMediaTime(1, av_inv_q(rate)).convertScale(timeBase().den);
    return MediaTime::invalid;
}

} // namespace tw::media_detail
