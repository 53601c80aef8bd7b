#include "Platform/Media/MediaReader.h"

#include "Platform/Media/MediaPixelOrientation.h"
#include "Platform/Media/detail/BlockAverage.h"
#include "Platform/Media/detail/DecodeStream.h"
#include "Platform/Media/detail/OrderedLanes.h"
#include "Platform/Media/detail/PixelConversion.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stop_token>
#include <thread>

namespace tw {

using namespace media_detail;

namespace {

bool endsBefore(const MediaTime& time, const MediaTime& duration, const MediaTime& start) {
    if (!time.isNumeric()) return false;
    const MediaTime end = duration.isNumeric() && duration > MediaTime::zero ? time + duration : time;
    return duration.isNumeric() && duration > MediaTime::zero ? end <= start : time < start;
}

bool atOrAfterEnd(const MediaTime& time, const MediaTimeRange& range) {
    const MediaTime end = range.end();
    return time.isNumeric() && end.isNumeric() && time >= end;
}

} // namespace

// ---------------------------------------------------------------- video

// What a conversion lane hands over: a frame, the end of the range, or an error.
struct VideoOutputItem {
    std::optional<DecodedVideoFrame> frame;
    std::optional<MediaError> error;
};

// What the decoding thread hands a lane: a decoded picture to convert, or,
// without one, the end of the frames (by this error, or at the range's end).
struct VideoOutputPicture {
    FramePtr frame;
    MediaTime time;
    MediaTime duration;
    std::optional<MediaError> error;
};

struct MediaReaderVideoOutput::State {
    VideoOutputSettings settings;
    // Applied to every frame; the identity when the frames stay as coded.
    AffineTransform orientation;
    MediaTimeRange range;
    std::unique_ptr<DecodeStream> stream;
    MediaFramePool pool;

    // Decoding runs ahead of the caller on a thread of its own and converting
    // on a few lanes beside it, so the conversion of some frames overlaps the
    // decoding of the next and the caller's work on the one before (the
    // exports grade while the next frames are made). Frames come out in order.
    std::vector<SwsPtr> scalers;  // one per lane, sized when reading starts
    std::unique_ptr<OrderedLanes<VideoOutputPicture, VideoOutputItem>> lanes;
    bool ended = false;     // the caller was handed the end
    std::jthread producer;  // joined before the lanes go

    ~State() {
        // Frees a producer waiting for a lane; the lanes end when they go.
        if (lanes) lanes->abort();
    }

    VideoOutputPicture decodeNext(const std::function<bool()>& keepGoing);
    VideoOutputItem convertPicture(VideoOutputPicture&& picture, SwsPtr& scaler);
};

MediaReaderVideoOutput::MediaReaderVideoOutput(std::shared_ptr<Shared> shared, int trackID, VideoOutputSettings settings,
                                               AffineTransform preferredTransform)
    : MediaReaderOutput(std::move(shared), trackID), state_(std::make_unique<State>()) {
    state_->settings = settings;
    if (settings.appliesPreferredTrackTransform && movesWholePixels(preferredTransform))
        state_->orientation = preferredTransform;
}

MediaReaderVideoOutput::~MediaReaderVideoOutput() = default;

std::optional<MediaError> MediaReaderVideoOutput::start(const std::filesystem::path& file, const MediaTimeRange& range) {
    auto stream = DecodeStream::open(file, trackID_, true, DecodeStream::Threading::framesAndSlices,
                                     state_->settings.decoderThreads);
    if (!stream) return stream.error();
    State& s = *state_;
    s.stream = std::move(*stream);
    s.range = range;
    s.stream->seek(range.start);
    const AVCodecContext* decoder = s.stream->decoder();
    const int width = s.settings.width > 0 ? s.settings.width : decoder->width;
    const int height = s.settings.height > 0 ? s.settings.height : decoder->height;
    // A lane holds three frame-sized buffers: the decoded picture it takes in
    // (held back from the decoder's pool), the one it converts into and its
    // result. Counted as two, a 4K 10-bit export kept two lanes, 50 MB more than
    // one, which copies such frames far faster than any encoder codes them.
    std::size_t lanes = conversionLanes(s.settings.pixelFormat, width, height, 3);
    if (s.settings.conversionLanes > 0) lanes = std::min(lanes, static_cast<std::size_t>(s.settings.conversionLanes));
    s.scalers.resize(lanes);
    return std::nullopt;
}

VideoOutputPicture MediaReaderVideoOutput::State::decodeNext(const std::function<bool()>& keepGoing) {
    while (keepGoing()) {
        auto frame = stream->nextFrame();
        if (!frame) return {nullptr, {}, {}, frame.error()};
        if (!*frame || atOrAfterEnd(stream->frameTime(**frame), range)) return {};
        const MediaTime time = stream->frameTime(**frame);
        const MediaTime duration = stream->frameDuration(**frame);
        if (endsBefore(time, duration, range.start)) continue;
        return {std::move(*frame), time, duration, std::nullopt};
    }
    return {};
}

VideoOutputItem MediaReaderVideoOutput::State::convertPicture(VideoOutputPicture&& picture, SwsPtr& scaler) {
    if (!picture.frame) return {std::nullopt, std::move(picture.error)};
    const AVFrame& frame = *picture.frame;
    // The size asked for is upright; the picture is scaled as coded, then turned.
    const bool sideways = exchangesWidthAndHeight(orientation);
    const int askedWidth = sideways ? settings.height : settings.width;
    const int askedHeight = sideways ? settings.width : settings.height;
    const int width = askedWidth > 0 ? askedWidth : frame.width;
    const int height = askedHeight > 0 ? askedHeight : frame.height;
    std::optional<MediaPixelBuffer> pixels;
    if (settings.shrinksByAveraging) pixels = averageBlocks(viewOf(frame), settings.pixelFormat, width, height, &pool);
    if (!pixels) pixels = convert(viewOf(frame), settings.pixelFormat, width, height, scaler, &pool);
    picture.frame.reset();  // the decoder's buffer back as soon as it is spent
    if (!pixels) return {std::nullopt, MediaError{MediaErrorCode::decodeFailed, {}, "cannot convert the decoded picture"}};
    if (reorientsPixels(orientation)) {
        MediaPixelBuffer upright = orientedPixelBuffer(*pixels, orientation, &pool);
        pool.recycle(std::move(*pixels));
        return {DecodedVideoFrame{std::move(upright), picture.time, picture.duration}, std::nullopt};
    }
    return {DecodedVideoFrame{std::move(*pixels), picture.time, picture.duration}, std::nullopt};
}

std::optional<DecodedVideoFrame> MediaReaderVideoOutput::copyNextFrame() {
    State& s = *state_;
    if (!isReading() || s.ended) return std::nullopt;
    if (!s.producer.joinable()) {
        // Started on the first read, once the reader is reading: an output nobody
        // drains decodes nothing. A cancel of the reader ends the frames too.
        s.lanes = std::make_unique<OrderedLanes<VideoOutputPicture, VideoOutputItem>>(
            s.scalers.size(), [&s](VideoOutputPicture&& picture, std::size_t lane) {
                return s.convertPicture(std::move(picture), s.scalers[lane]);
            });
        s.producer = std::jthread([this, &s](std::stop_token stop) {
            const auto keepGoing = [this, &stop] { return !stop.stop_requested() && isReading(); };
            for (bool last = false; !last;) {
                VideoOutputPicture picture = s.decodeNext(keepGoing);
                last = !picture.frame;
                if (!s.lanes->put(std::move(picture))) return;
            }
        });
    }
    std::optional<VideoOutputItem> item = s.lanes->take();
    if (!item || !item->frame) s.ended = true;
    if (!item) return std::nullopt;
    if (item->error) return fail(std::move(*item->error)), std::nullopt;
    if (!item->frame) {
        // The end of the range, or the producer stopped by a cancel.
        if (isReading()) drained();
        return std::nullopt;
    }
    // Cancelled while the frame was waiting: it is never handed out.
    if (!isReading()) {
        s.pool.recycle(std::move(item->frame->pixels));
        return std::nullopt;
    }
    return std::move(item->frame);
}

void MediaReaderVideoOutput::recycle(MediaPixelBuffer&& frame) { state_->pool.recycle(std::move(frame)); }

// ---------------------------------------------------------------- audio

struct MediaReaderAudioOutput::State {
    AudioOutputSettings settings;
    MediaTimeRange range;
    std::unique_ptr<DecodeStream> stream;
    SwrPtr resampler;
    AVChannelLayout outLayout{};
    ~State() { av_channel_layout_uninit(&outLayout); }
};

MediaReaderAudioOutput::MediaReaderAudioOutput(std::shared_ptr<Shared> shared, int trackID, AudioOutputSettings settings)
    : MediaReaderOutput(std::move(shared), trackID), state_(std::make_unique<State>()) {
    state_->settings = settings;
}

MediaReaderAudioOutput::~MediaReaderAudioOutput() = default;

std::optional<MediaError> MediaReaderAudioOutput::start(const std::filesystem::path& file, const MediaTimeRange& range) {
    auto stream = DecodeStream::open(file, trackID_, true);
    if (!stream) return stream.error();
    State& s = *state_;
    s.stream = std::move(*stream);
    s.range = range;
    AVCodecContext* decoder = s.stream->decoder();
    if (s.settings.sampleRate <= 0) s.settings.sampleRate = decoder->sample_rate;
    if (s.settings.channelCount <= 0) s.settings.channelCount = decoder->ch_layout.nb_channels;
    av_channel_layout_default(&s.outLayout, s.settings.channelCount);
    SwrContext* raw = nullptr;
    const AVSampleFormat format = s.settings.format == AudioSampleFormat::float32 ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16;
    if (swr_alloc_set_opts2(&raw, &s.outLayout, format, s.settings.sampleRate, &decoder->ch_layout, decoder->sample_fmt,
                            decoder->sample_rate, 0, nullptr) < 0 ||
        swr_init(raw) < 0) {
        swr_free(&raw);
        return MediaError{MediaErrorCode::decoderUnavailable, file, "cannot convert this audio"};
    }
    s.resampler.reset(raw);
    s.stream->seek(range.start);
    return std::nullopt;
}

std::optional<AudioSampleBuffer> MediaReaderAudioOutput::copyNextBuffer() {
    State& s = *state_;
    while (isReading()) {
        auto frame = s.stream->nextFrame();
        if (!frame) return fail(frame.error()), std::nullopt;
        if (!*frame || atOrAfterEnd(s.stream->frameTime(**frame), s.range)) return drained(), std::nullopt;
        MediaTime time = s.stream->frameTime(**frame);
        if (endsBefore(time, s.stream->frameDuration(**frame), s.range.start)) continue;
        AudioSampleBuffer buffer;
        buffer.sampleRate = s.settings.sampleRate;
        buffer.channelCount = s.settings.channelCount;
        buffer.format = s.settings.format;
        const int capacity = swr_get_out_samples(s.resampler.get(), (*frame)->nb_samples) + 32;
        buffer.data.resize(static_cast<std::size_t>(capacity) * buffer.bytesPerFrame());
        std::uint8_t* out[1] = {buffer.data.data()};
        const int converted = swr_convert(s.resampler.get(), out, capacity,
                                          const_cast<const std::uint8_t**>((*frame)->extended_data), (*frame)->nb_samples);
        if (converted < 0) return fail(MediaError{MediaErrorCode::decodeFailed, {}, "cannot convert audio"}), std::nullopt;
        buffer.data.resize(static_cast<std::size_t>(converted) * buffer.bytesPerFrame());
        // Trim the part of the first buffer that lies before the range.
        if (time.isNumeric() && time < s.range.start) {
            const auto skip = std::min<std::int64_t>(
                converted, toTicks(s.range.start - time, AVRational{1, s.settings.sampleRate}));
            buffer.data.erase(buffer.data.begin(),
                              buffer.data.begin() + static_cast<std::ptrdiff_t>(skip * static_cast<std::int64_t>(buffer.bytesPerFrame())));
            time = s.range.start;
        }
        buffer.presentationTime = time.isNumeric() ? time.convertScale(s.settings.sampleRate) : time;
        if (buffer.data.empty()) continue;
        return buffer;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- pass-through

struct MediaReaderPassThroughOutput::State {
    std::shared_ptr<const FormatDescription> format;
    MediaTimeRange range;
    std::unique_ptr<DecodeStream> stream;
};

MediaReaderPassThroughOutput::MediaReaderPassThroughOutput(std::shared_ptr<Shared> shared, int trackID,
                                                           FormatDescription format)
    : MediaReaderOutput(std::move(shared), trackID), state_(std::make_unique<State>()) {
    state_->format = std::make_shared<const FormatDescription>(std::move(format));
}

MediaReaderPassThroughOutput::~MediaReaderPassThroughOutput() = default;

std::optional<MediaError> MediaReaderPassThroughOutput::start(const std::filesystem::path& file,
                                                              const MediaTimeRange& range) {
    auto stream = DecodeStream::open(file, trackID_, false);
    if (!stream) return stream.error();
    state_->stream = std::move(*stream);
    state_->range = range;
    if (state_->format->mediaType != MediaType::timecode) state_->stream->seek(range.start);
    return std::nullopt;
}

std::optional<MediaSample> MediaReaderPassThroughOutput::copyNextSample() {
    State& s = *state_;
    while (isReading()) {
        auto packet = s.stream->nextPacket();
        if (!packet) return fail(packet.error()), std::nullopt;
        if (!*packet) return drained(), std::nullopt;
        const AVPacket& p = **packet;
        const AVRational tb = s.stream->timeBase();
        MediaSample sample;
        sample.presentationTime = toMediaTime(p.pts != AV_NOPTS_VALUE ? p.pts : p.dts, tb);
        sample.decodeTime = toMediaTime(p.dts, tb);
        sample.duration = toMediaTime(p.duration, tb);
        if (atOrAfterEnd(sample.presentationTime, s.range)) return drained(), std::nullopt;
        if (endsBefore(sample.presentationTime, sample.duration, s.range.start)) continue;
        sample.isSync = (p.flags & AV_PKT_FLAG_KEY) != 0;
        sample.data.assign(p.data, p.data + p.size);
        sample.format = s.format;
        return sample;
    }
    return std::nullopt;
}

} // namespace tw
