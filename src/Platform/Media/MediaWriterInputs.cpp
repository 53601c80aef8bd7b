/*
 * Turns appended frames, audio and samples into packets for the writer. Video is converted to the
 * encoder's format, and audio is resampled and cut into encoder frames through a fifo; both then
 * go through encode, while pass-through samples are packed directly. Packets end in the writer's
 * submitLocked. An append holds its input's lock throughout and takes the writer's lock inside it,
 * so the order is input before writer. Times count from the session start, which must be set
 * before the first append.
 */
#include "Platform/Media/MediaPixelConversion.h"
#include "Platform/Media/MediaWriter.h"
#include "Platform/Media/detail/ColorMapping.h"
#include "Platform/Media/detail/PixelConversion.h"
#include "Platform/Media/detail/WriterState.h"

#include <algorithm>
#include <cstring>

namespace tw {

using namespace media_detail;
using Shared = MediaWriterInput::Shared;

namespace {

// The writer, when it is writing and a session has started.
std::shared_ptr<MediaWriter::Impl> activeWriter(Shared& input) {
    // The input refers to its writer weakly, so once the writer is gone this gives null and
    // appends return false.
    auto writer = input.writer.lock();
    if (!writer) return nullptr;
    std::lock_guard guard(writer->lock);
    if (writer->status != MediaWriterStatus::writing) return nullptr;
    if (!writer->sessionStart.isNumeric()) {
        writer->failLocked(MediaError{MediaErrorCode::invalidState, {}, "a sample came before the session started"});
        return nullptr;
    }
    // finished is changed under both locks, so an append may read it under its input's lock, and
    // the writer's header check under the writer's.
    if (input.finished) {
        writer->failLocked(MediaError{MediaErrorCode::invalidState, {}, "a sample came after its input finished"});
        return nullptr;
    }
    return writer;
}

// For callers that do not hold the writer's lock; code that already holds it calls failLocked
// directly.
void fail(MediaWriter::Impl& writer, MediaError e) {
    std::lock_guard guard(writer.lock);
    writer.failLocked(std::move(e));
}

MediaTime sessionStartOf(MediaWriter::Impl& writer) {
    std::lock_guard guard(writer.lock);
    return writer.sessionStart;
}

// x265 dates its first packets by its B-frames' delay, which it measures when
// the frame after that delay arrives: a clip of one or two frames ends before
// it, those packets' decode times come from a delay it never set (a pts of 0
// with a dts of -1.4e14 was seen at 1440p), and the muxer refuses the movie.
// A decode time after the presentation, before the packet before, or more
// frames before the presentation than any encoder reorders, is such a value:
// it becomes the latest one the stream allows, its presentation or one frame
// after the packet before. Every sound time is kept as the encoder gave it.
void keepDecodeTimeSound(Shared& input, AVPacket& packet) {
    // The limit is counted in frames: with a duration of 1001 ticks, a decode time may lie up to
    // 16016 ticks before the presentation. A duration of 0 counts as one tick.
    constexpr std::int64_t kMostReorderedFrames = 16;
    const std::int64_t last = input.lastPacketDts;
    const bool sound = packet.dts != AV_NOPTS_VALUE && packet.pts != AV_NOPTS_VALUE && packet.dts <= packet.pts &&
                       packet.pts - packet.dts <= kMostReorderedFrames * std::max<std::int64_t>(packet.duration, 1) &&
                       (last == AV_NOPTS_VALUE || packet.dts >= last);
    // With last 2000, duration 1000, pts 5000 and dts 9000, the dts lies after the pts and becomes
    // min(5000, 3000) = 3000; on a first packet it would become 5000. A packet without a pts is
    // left alone, as there is nothing to measure it by.
    if (!sound && packet.pts != AV_NOPTS_VALUE)
        packet.dts = last == AV_NOPTS_VALUE ? packet.pts : std::min(packet.pts, last + std::max<std::int64_t>(packet.duration, 1));
    // Remembers the corrected value, so the next packet is measured against what the muxer really
    // gets.
    input.lastPacketDts = packet.dts;
}

// Sends a frame (or the flush when null) and writes what the encoder gives back.
bool encode(Shared& input, MediaWriter::Impl& writer, AVFrame* frame, std::int64_t defaultDuration) {
    // The loop below empties the encoder after each frame, so it has room for this one and an
    // error here is a real failure.
    const int sent = avcodec_send_frame(input.encoder.get(), frame);
    if (sent < 0) {
        fail(writer, mediaError(MediaErrorCode::writeFailed, {}, sent));
        return false;
    }
    PacketPtr packet = makePacket();
    while (true) {
        const int received = avcodec_receive_packet(input.encoder.get(), packet.get());
        // EAGAIN means that the encoder wants more input, EOF that a flush is complete. One frame
        // may yield no packet or several, because encoders delay and reorder frames.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) {
            fail(writer, mediaError(MediaErrorCode::writeFailed, {}, received));
            return false;
        }
        // Comes before the decode time check, which measures in packet durations.
        if (packet->duration == 0) packet->duration = defaultDuration;
        keepDecodeTimeSound(input, *packet);
        // Locked for each packet and not during encoding, so a slow encoder does not hold up the
        // other inputs.
        std::lock_guard guard(writer.lock);
        const bool ok = writer.submitLocked(input, packet.get());
        // After a direct write the packet is already blank and this does nothing; after queueing
        // it releases the reference that the queue's clone does not need.
        av_packet_unref(packet.get());
        if (!ok) return false;
    }
}

// An input that ends without a sample may be the last one holding the header back, so the header
// check runs again here. If that fails, the writer's status and error keep the failure for
// finishWriting to return.
void finishInput(Shared& input, MediaWriter::Impl& writer) {
    std::lock_guard guard(writer.lock);
    input.finished = true;
    if (writer.status == MediaWriterStatus::writing) writer.writeHeaderIfReadyLocked();
}

// A frame for the encoder over a pooled buffer: a fresh one per frame would be
// page-faulted anew each time. As with av_frame_get_buffer, it is not cleared:
// the scaler writes every sample of the picture.
FramePtr encoderFrame(Shared& input) {
    constexpr int kAlign = 64;
    FramePtr frame = makeFrame();
    const AVCodecContext* enc = input.encoder.get();
    frame->format = enc->pix_fmt;
    frame->width = enc->width;
    frame->height = enc->height;
    frame->color_primaries = enc->color_primaries;
    frame->color_trc = enc->color_trc;
    frame->colorspace = enc->colorspace;
    frame->color_range = enc->color_range;
    // Made on the first frame. The open encoder keeps its size and pixel format, so one buffer
    // size serves the whole input.
    if (!input.framePool) {
        const int bytes = av_image_get_buffer_size(enc->pix_fmt, enc->width, enc->height, kAlign);
        if (bytes <= 0) return nullptr;
        input.framePool.reset(av_buffer_pool_init(static_cast<std::size_t>(bytes) + AV_INPUT_BUFFER_PADDING_SIZE, nullptr));
        if (!input.framePool) return nullptr;
    }
    // The frame owns this reference. Once the frame and the encoder have both let go of it, the
    // buffer returns to the pool for a later frame.
    frame->buf[0] = av_buffer_pool_get(input.framePool.get());
    if (!frame->buf[0]) return nullptr;
    // One buffer holds all planes; this sets each plane's pointer and row length inside it. The
    // alignment must match the one used for the size above, or the planes could run past the end.
    if (av_image_fill_arrays(frame->data, frame->linesize, frame->buf[0]->data, enc->pix_fmt, enc->width, enc->height,
                             kAlign) < 0)
        return nullptr;
    return frame;
}

// Keeps the resampler while rate, channel count and format stay the same, because it carries
// filter state from one buffer to the next; a new one per buffer would disturb the sound at each
// joint.
bool configureResampler(Shared& input, const AudioSampleBuffer& samples) {
    if (input.resampler && input.resamplerRate == samples.sampleRate && input.resamplerChannels == samples.channelCount &&
        input.resamplerFormat == samples.format)
        return true;
    // Only a channel count is used from the buffer, so the usual layout for it is assumed: 2 is
    // stereo.
    AVChannelLayout inLayout;
    av_channel_layout_default(&inLayout, samples.channelCount);
    SwrContext* raw = nullptr;
    const AVCodecContext* enc = input.encoder.get();
    const AVSampleFormat inFormat = samples.format == AudioSampleFormat::float32 ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16;
    const int made = swr_alloc_set_opts2(&raw, const_cast<AVChannelLayout*>(&enc->ch_layout), enc->sample_fmt, enc->sample_rate, &inLayout, inFormat,
                                         samples.sampleRate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    if (made < 0 || swr_init(raw) < 0) {
        swr_free(&raw);
        return false;
    }
    input.resampler.reset(raw);
    input.resamplerRate = samples.sampleRate;
    input.resamplerChannels = samples.channelCount;
    input.resamplerFormat = samples.format;
    return true;
}

// Moves resampled audio into the fifo; `data` null flushes the resampler.
bool resampleIntoFifo(Shared& input, const std::uint8_t* data, int frames) {
    const AVCodecContext* enc = input.encoder.get();
    // swr_get_out_samples gives an upper bound that includes what the resampler still holds from
    // earlier input; 32 adds some room.
    const int capacity = swr_get_out_samples(input.resampler.get(), frames) + 32;
    std::uint8_t** planes = nullptr;
    if (av_samples_alloc_array_and_samples(&planes, nullptr, enc->ch_layout.nb_channels, capacity, enc->sample_fmt, 0) < 0)
        return false;
    // The input is interleaved and needs one pointer, while the planar output has one per channel.
    const std::uint8_t* in[1] = {data};
    const int converted = swr_convert(input.resampler.get(), planes, capacity, data ? in : nullptr, frames);
    bool ok = converted >= 0;
    if (ok && converted > 0)
        ok = av_audio_fifo_write(input.fifo, reinterpret_cast<void**>(planes), converted) == converted;
    // The samples of all planes are a single allocation reached through planes[0], so it is freed
    // before the pointer array.
    av_freep(&planes[0]);
    av_freep(&planes);
    return ok;
}

// Encodes whole encoder frames from the fifo; with `drain`, the short rest too.
bool encodeFifo(Shared& input, MediaWriter::Impl& writer, bool drain) {
    const AVCodecContext* enc = input.encoder.get();
    // An encoder that states no frame size gets 1024. With 2500 samples waiting and a size of
    // 1024, two frames go out and 452 samples stay; a drain sends those as a short last frame.
    const int frameSize = enc->frame_size > 0 ? enc->frame_size : 1024;
    while (av_audio_fifo_size(input.fifo) >= frameSize || (drain && av_audio_fifo_size(input.fifo) > 0)) {
        const int count = std::min(frameSize, av_audio_fifo_size(input.fifo));
        FramePtr frame = makeFrame();
        frame->nb_samples = count;
        frame->format = enc->sample_fmt;
        frame->sample_rate = enc->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0) return false;
        av_audio_fifo_read(input.fifo, reinterpret_cast<void**>(frame->data), count);
        // Times come from a running sample count, so frames follow each other without gap or
        // overlap, whatever times later buffers carry.
        frame->pts = input.nextSample;
        input.nextSample += count;
        if (!encode(input, writer, frame.get(), count)) return false;
    }
    return true;
}

} // namespace

bool MediaWriterInput::isFinished() const {
    std::lock_guard guard(shared_->lock);
    return shared_->finished;
}

// ---------------------------------------------------------------- video

bool MediaWriterVideoInput::append(const MediaPixelBuffer& pixels, const MediaTime& presentationTime) {
    // Held for the whole append, since the scaler, buffer pool, encoder and last pts belong to
    // this input and are changed along the way.
    std::lock_guard guard(shared_->lock);
    auto writer = activeWriter(*shared_);
    if (!writer) return false;
    const MediaTime relative = presentationTime - sessionStartOf(*writer);
    if (!relative.isNumeric() || pixels.isEmpty()) {
        fail(*writer, MediaError{MediaErrorCode::invalidArgument, {}, "a video frame without pixels or time"});
        return false;
    }
    if (relative < MediaTime::zero) return true;  // before the session: not part of the movie
    const std::int64_t pts = toTicks(relative, shared_->packetTimeBase);
    // Compared in ticks: two different times that fall on the same tick are refused as well.
    if (pts <= shared_->lastPts) {
        fail(*writer, MediaError{MediaErrorCode::invalidArgument, {}, "video frame times must increase"});
        return false;
    }
    MediaPixelBuffer wide;
    const MediaPixelBuffer* source = &pixels;
    // Half-float pixels are converted to 16-bit integers before scaling. wide is declared outside
    // this block so that the converted pixels live on while source points at them.
    if (pixels.format == MediaPixelFormat::rgbaHalf) {
        auto converted = convertPixelBuffer(pixels, MediaPixelFormat::rgba16);
        if (!converted) return fail(*writer, converted.error()), false;
        wide = std::move(*converted);
        source = &wide;
    }
    FramePtr frame = encoderFrame(*shared_);
    if (!frame) return fail(*writer, MediaError{MediaErrorCode::writeFailed, {}, "out of memory"}), false;
    MutablePlaneView target = mutableViewOf(*frame);
    target.tags = shared_->video.colorTags;
    // An unset range becomes an explicit false, so the picture is scaled to video range unless the
    // settings ask for full range.
    target.tags.fullRange = shared_->video.colorTags.fullRange.value_or(false);
    PlaneView view = viewOf(*source);
    // YCbCr pixels that name no matrix are taken to use the target's, so source and target agree
    // on it.
    if (!isRGB(source->format) && !view.tags.yCbCrMatrix) view.tags.yCbCrMatrix = target.tags.yCbCrMatrix;
    if (!scale(view, target, shared_->scaler)) {
        fail(*writer, MediaError{MediaErrorCode::invalidArgument, {}, "cannot convert the frame for the encoder"});
        return false;
    }
    frame->pts = pts;
    shared_->lastPts = pts;
    return encode(*shared_, *writer, frame.get(), shared_->ticksPerFrame);
}

void MediaWriterVideoInput::markAsFinished() {
    std::lock_guard guard(shared_->lock);
    // A second call does nothing; the encoder takes only one flush, and finishWriting may call
    // this after the user has.
    if (shared_->finished) return;
    auto writer = shared_->writer.lock();
    if (!writer) return;
    bool writing;
    {
        // Released before encode, which takes the writer's lock again for each packet.
        std::lock_guard writerGuard(writer->lock);
        writing = writer->status == MediaWriterStatus::writing;
    }
    // The null frame brings out the frames that the encoder still holds back. A failed or
    // cancelled writer skips this, but the input is still marked finished.
    if (writing) encode(*shared_, *writer, nullptr, shared_->ticksPerFrame);
    finishInput(*shared_, *writer);
}

// ---------------------------------------------------------------- audio

bool MediaWriterAudioInput::append(const AudioSampleBuffer& samples) {
    std::lock_guard guard(shared_->lock);
    auto writer = activeWriter(*shared_);
    if (!writer) return false;
    if (samples.sampleRate <= 0 || samples.channelCount <= 0 || !samples.presentationTime.isNumeric()) {
        fail(*writer, MediaError{MediaErrorCode::invalidArgument, {}, "audio without rate, channels or time"});
        return false;
    }
    if (!configureResampler(*shared_, samples)) {
        fail(*writer, MediaError{MediaErrorCode::invalidArgument, {}, "cannot resample the audio"});
        return false;
    }
    const std::uint8_t* data = samples.data.data();
    int frames = static_cast<int>(samples.frameCount());
    // Only the first audio kept is placed by its time; after that nextSample counts on.
    if (shared_->nextSample == AV_NOPTS_VALUE) {
        const MediaTime relative = samples.presentationTime - sessionStartOf(*writer);
        std::int64_t start = toTicks(relative, shared_->packetTimeBase);
        // start is in encoder samples and frames in source samples, hence the rescale: a start of
        // -4800 at 48000 Hz skips 4410 frames of 44100 Hz audio. When the whole buffer lies before
        // the session, nextSample stays unset and the next buffer is placed by its own time.
        if (start < 0) {
            // Drop what lies before the session.
            const auto skip = static_cast<int>(std::min<std::int64_t>(
                frames, av_rescale(-start, samples.sampleRate, shared_->encoder->sample_rate)));
            data += static_cast<std::size_t>(skip) * samples.bytesPerFrame();
            frames -= skip;
            start = 0;
            if (frames == 0) return true;
        }
        // Audio that begins after the session start keeps its offset: 0.5 s late at 48 kHz starts
        // at sample 24000.
        shared_->nextSample = start;
    }
    if (!resampleIntoFifo(*shared_, data, frames)) {
        fail(*writer, MediaError{MediaErrorCode::writeFailed, {}, "cannot buffer the audio"});
        return false;
    }
    // Samples short of a whole encoder frame wait in the fifo for the next append or for
    // markAsFinished.
    return encodeFifo(*shared_, *writer, false);
}

void MediaWriterAudioInput::markAsFinished() {
    std::lock_guard guard(shared_->lock);
    if (shared_->finished) return;
    auto writer = shared_->writer.lock();
    if (!writer) return;
    bool writing;
    {
        std::lock_guard writerGuard(writer->lock);
        writing = writer->status == MediaWriterStatus::writing;
    }
    // nextSample is still unset when no audio was kept, and then there is nothing to flush.
    if (writing && shared_->nextSample != AV_NOPTS_VALUE) {
        // The order matters: the resampler's tail goes into the fifo, the fifo drains into the
        // encoder, and the encoder is flushed last because it takes no frames after that.
        if (shared_->resampler) resampleIntoFifo(*shared_, nullptr, 0);
        if (encodeFifo(*shared_, *writer, true)) encode(*shared_, *writer, nullptr, 1024);
    }
    finishInput(*shared_, *writer);
}

// ---------------------------------------------------------------- pass-through

bool MediaWriterPassThroughInput::append(const MediaSample& sample) {
    std::lock_guard guard(shared_->lock);
    auto writer = activeWriter(*shared_);
    if (!writer) return false;
    const MediaTime start = sessionStartOf(*writer);
    if (shared_->kind == Shared::Kind::timecode) {
        // The header check reads sawSample and the timecode text under this lock, so both are set
        // under it.
        std::lock_guard writerGuard(writer->lock);
        if (shared_->sawSample) return true;  // the movie's timecode track keeps the first sample
        writer->timecode = timecodeString(shared_->format, sample);
        if (!writer->timecode) {
            writer->failLocked(MediaError{MediaErrorCode::invalidArgument, {}, "unreadable timecode sample"});
            return false;
        }
        shared_->sawSample = true;
        // No packet is queued for timecode, so nothing else would run the header check if this
        // sample was the last one awaited.
        return writer->writeHeaderIfReadyLocked();
    }
    const MediaTime pts = sample.presentationTime - start;
    if (!pts.isNumeric()) {
        fail(*writer, MediaError{MediaErrorCode::invalidArgument, {}, "a sample without a time"});
        return false;
    }
    // Drops samples that end at or before the session start. In milliseconds, one at -10 lasting
    // 21 ends at 11 and is kept whole with its negative pts, because a compressed sample cannot be
    // cut here.
    if (sample.duration.isNumeric() && pts + sample.duration <= MediaTime::zero) return true;
    // A stream added without a sample rate may have no usable base, so the first sample's
    // timescale supplies it: 600 gives 1/600. The max keeps the denominator above zero.
    if (shared_->packetTimeBase.num == 0 || shared_->packetTimeBase.den <= 1) {
        shared_->packetTimeBase = AVRational{1, std::max(pts.timescale, 1)};
        std::lock_guard writerGuard(writer->lock);
        // The muxer takes this as a hint when it writes the header; after that the stream's base
        // is the muxer's own and must stay.
        if (!writer->headerWritten) writer->output->streams[shared_->streamIndex]->time_base = shared_->packetTimeBase;
    }
    PacketPtr packet = makePacket();
    if (av_new_packet(packet.get(), static_cast<int>(sample.data.size())) < 0) return false;
    if (!sample.data.empty()) std::memcpy(packet->data, sample.data.data(), sample.data.size());
    packet->pts = toTicks(pts, shared_->packetTimeBase);
    // A sample without a decode time is taken to be in presentation order, so both times are
    // equal.
    const MediaTime dts = sample.decodeTime.isNumeric() ? sample.decodeTime - start : pts;
    packet->dts = toTicks(dts, shared_->packetTimeBase);
    packet->duration = sample.duration.isNumeric() ? toTicks(sample.duration, shared_->packetTimeBase) : 0;
    if (sample.isSync) packet->flags |= AV_PKT_FLAG_KEY;
    std::lock_guard writerGuard(writer->lock);
    return writer->submitLocked(*shared_, packet.get());
}

void MediaWriterPassThroughInput::markAsFinished() {
    std::lock_guard guard(shared_->lock);
    if (shared_->finished) return;
    // There is no encoder to flush, but finishing still matters: a header waiting for this input
    // can now be written.
    if (auto writer = shared_->writer.lock()) finishInput(*shared_, *writer);
}

} // namespace tw
