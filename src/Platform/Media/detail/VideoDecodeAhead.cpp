#include "Platform/Media/detail/VideoDecodeAhead.h"

#include "Platform/Media/detail/DecodeStream.h"
#include "Platform/Media/MediaPixelConversion.h"
#include "Platform/Media/MediaPixelOrientation.h"
#include "Platform/Media/detail/OrderedLanes.h"
#include "Platform/Media/detail/PixelConversion.h"

#include <chrono>
#include <vector>

namespace tw::media_detail {

namespace {

// How long a full buffer waits before the decoding counts as idle.
constexpr std::chrono::milliseconds kFullBufferIdle{500};

bool within(const MediaTime& t, const MediaTime& lo, const MediaTime& hi) { return t >= lo && t <= hi; }

BufferedFrame bufferedFrame(const VideoDecodeAhead::Request& request, MediaTime time, MediaTime duration,
                            MediaPixelBuffer pixels) {
    BufferedFrame f;
    f.generation = request.generation;
    f.pass = request.pass;
    f.time = time;
    f.duration = duration;
    f.pixels = std::make_shared<const MediaPixelBuffer>(std::move(pixels));
    return f;
}

bool endsBefore(const MediaTime& start, const MediaTime& duration, const MediaTime& time) {
    return duration.isNumeric() && duration > MediaTime::zero ? start + duration <= time : start < time;
}

} // namespace

VideoDecodeAhead::VideoDecodeAhead(std::filesystem::path file, int trackID, AffineTransform preferredTransform,
                                   MediaTime trackEnd, std::shared_ptr<PlaybackShared> shared, LandedHandler landed,
                                   FailedHandler failed)
    : file_(std::move(file)), trackID_(trackID), preferredTransform_(preferredTransform), trackEnd_(trackEnd),
      shared_(std::move(shared)), landed_(std::move(landed)), failed_(std::move(failed)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

struct VideoDecodeAhead::Landing {
    MediaTime time;
    MediaTime duration;
    MediaPixelBuffer source;
};

VideoDecodeAhead::~VideoDecodeAhead() {
    thread_.request_stop();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->changed.notify_all();
    }
    thread_.join();
}

void VideoDecodeAhead::requestLocked(const Request& request) {
    pending_ = request;
    shared_->decodingPass = request.pass;
    shared_->finishedPass = -1;
    shared_->changed.notify_all();
}

bool VideoDecodeAhead::abandoned(const Request& request, const std::stop_token& stop) const {
    return stop.stop_requested() || pending_ || shared_->generation != request.generation;
}

void VideoDecodeAhead::run(std::stop_token stop) {
    while (true) {
        Request request;
        {
            std::unique_lock lock(shared_->mutex);
            shared_->changed.wait(lock, [&] { return stop.stop_requested() || pending_; });
            if (stop.stop_requested()) return;
            request = *pending_;
            pending_.reset();
        }
        decode(request, stop);
    }
}

bool VideoDecodeAhead::push(BufferedFrame frame, const Request& request, const std::stop_token& stop,
                            MediaFramePool* spent) {
    std::unique_lock lock(shared_->mutex);
    const auto room = [&] { return abandoned(request, stop) || shared_->frames.size() < PlaybackShared::capacity; };
    // Playing, the buffer has room again within a frame's time. Full for
    // longer, the player is paused: the spent 4K source frames kept for the
    // next conversions (one a lane) are freed, so a paused editor does not
    // hold them for as long as it stays paused.
    while (!shared_->changed.wait_for(lock, kFullBufferIdle, room)) {
        if (!spent) continue;
        lock.unlock();
        spent->clear();
        lock.lock();
    }
    if (abandoned(request, stop)) return false;
    shared_->frames.push_back(std::move(frame));
    shared_->changed.notify_all();
    return true;
}

// What the decoding hands a lane: the frame, the request and pass it belongs
// to, and whether it may be dropped when late (a seek's frames never are).
struct VideoDecodeAhead::Decoded {
    FramePtr frame;
    MediaTime time;
    MediaTime duration;
    std::uint64_t generation = 0;
    std::int64_t pass = 0;
    bool droppable = false;
};

// A frame converted, and the composition it still has to go through (none:
// it is as the outputs want it).
struct VideoDecodeAhead::Converted {
    MediaTime time;
    MediaTime duration;
    std::expected<MediaPixelBuffer, MediaError> pixels;
    std::shared_ptr<const VideoCompositionFrameComposer> composer;
};

// What a lane hands back: the frame as the outputs want it, or no pixels when
// it was dropped for being late.
struct VideoDecodeAhead::Prepared {
    MediaTime time;
    MediaTime duration;
    std::optional<std::expected<MediaPixelBuffer, MediaError>> pixels;
    // A seek's frame keeps what its compositor read, for drawing it again.
    std::optional<MediaPixelBuffer> source;
};

bool VideoDecodeAhead::late(const Decoded& decoded) const {
    if (!decoded.droppable || !decoded.duration.isNumeric() || decoded.duration <= MediaTime::zero) return false;
    std::shared_ptr<Clock> clock;
    {
        std::lock_guard lock(shared_->mutex);
        clock = shared_->clock;
    }
    if (!clock) return false;
    // Read before the timebase: a pause after this instant stops the item at
    // or after it, so a frame dropped here never is the one a pause shows.
    const Clock::Instant now = clock->now();
    std::lock_guard lock(shared_->mutex);
    if (shared_->generation != decoded.generation) return true;  // nothing shows it any more
    if (decoded.pass != shared_->pass) return decoded.pass < shared_->pass;
    if (shared_->timebase.rate == 0) return false;
    const MediaTime end = decoded.time + decoded.duration;
    // The range's last frame always comes: it is the picture playback stops on.
    return end < shared_->range.end() && end <= shared_->timebase.itemTime(now);
}

VideoDecodeAhead::Prepared VideoDecodeAhead::prepared(Decoded decoded, const VideoOutputSettings& settings,
                                                      SwsPtr& scaler, MediaFramePool& sources) const {
    Prepared out{decoded.time, decoded.duration, std::nullopt, std::nullopt};
    if (late(decoded)) return out;
    const bool seeks = !decoded.droppable;
    Converted frame = converted(std::move(decoded), settings, scaler, sources);
    if (seeks && frame.composer && frame.pixels) out.source = *frame.pixels;
    out.pixels = composed(std::move(frame), settings, &sources);
    return out;
}

VideoDecodeAhead::Converted VideoDecodeAhead::converted(Decoded decoded, const VideoOutputSettings& settings,
                                                         SwsPtr& scaler, MediaFramePool& sources) const {
    Converted out{decoded.time, decoded.duration, {}, nullptr};
    {
        std::lock_guard lock(shared_->mutex);
        out.composer = shared_->composer;
    }
    const AVFrame& frame = *decoded.frame;
    const MediaError unconvertible{MediaErrorCode::decodeFailed, file_, "cannot convert the decoded picture"};
    if (!out.composer) {
        // The outputs' size is the shown one: a quarter turn swaps the sides it is scaled to.
        const bool turns = exchangesWidthAndHeight(preferredTransform_);
        const int shownWidth = settings.width > 0 ? settings.width : (turns ? frame.height : frame.width);
        const int shownHeight = settings.height > 0 ? settings.height : (turns ? frame.width : frame.height);
        auto pixels = convert(viewOf(frame), settings.pixelFormat, turns ? shownHeight : shownWidth,
                              turns ? shownWidth : shownHeight, scaler);
        if (!pixels) out.pixels = std::unexpected(unconvertible);
        else if (!reorientsPixels(preferredTransform_)) out.pixels = std::move(*pixels);
        else out.pixels = orientedPixelBuffer(*pixels, preferredTransform_);
        return out;
    }
    // Into a frame the compositor has read already: a 4K frame's fresh planes, zero-filled and
    // page-faulted per frame, cost a twentieth of a graded playback's CPU time.
    auto source = convert(viewOf(frame), out.composer->sourcePixelFormat(), frame.width, frame.height, scaler, &sources);
    if (!source) out.pixels = std::unexpected(unconvertible);
    else out.pixels = std::move(*source);
    return out;
}

std::expected<MediaPixelBuffer, MediaError> VideoDecodeAhead::composed(Converted converted,
                                                                      const VideoOutputSettings& settings,
                                                                      MediaFramePool* sources) const {
    if (!converted.pixels || !converted.composer) return std::move(converted.pixels);
    auto composed = converted.composer->compose(std::move(*converted.pixels), converted.time, sources);
    if (!composed) return std::unexpected(composed.error());
    if (composed->format == settings.pixelFormat && settings.width <= 0 && settings.height <= 0) return composed;
    const ColorTagSet tags = composed->colorTags;
    auto out = convertPixelBuffer(*composed, settings.pixelFormat, settings.width, settings.height);
    if (out) out->colorTags = tags;
    return out;
}

std::optional<MediaTime> VideoDecodeAhead::landAgain(const Request& request, const VideoOutputSettings& settings,
                                                     const std::stop_token& stop) {
    if (!lastLanding_) return std::nullopt;
    const Landing& last = *lastLanding_;
    const MediaTime earliest = request.target - request.toleranceBefore;
    // The decoding would take the frame that shows at the target, unless an
    // earlier one started within the tolerances.
    if (last.time > request.target || endsBefore(last.time, last.duration, request.target) || earliest < last.time)
        return std::nullopt;
    Converted again{last.time, last.duration, {}, nullptr};
    {
        std::lock_guard lock(shared_->mutex);
        again.composer = shared_->composer;
    }
    if (!again.composer || again.composer->sourcePixelFormat() != last.source.format) return std::nullopt;
    again.pixels = last.source;
    auto pixels = composed(std::move(again), settings, nullptr);
    if (!pixels) return std::nullopt;  // the decoding tries again, and reports what fails
    if (!push(bufferedFrame(request, last.time, last.duration, std::move(*pixels)), request, stop)) return std::nullopt;
    landed_(request.generation, last.time, within(last.time, earliest, request.target + request.toleranceAfter));
    return last.time;
}

void VideoDecodeAhead::decode(const Request& first, std::stop_token stop) {
    Request request = first;
    VideoOutputSettings settings;
    MediaTimeRange range;
    {
        std::lock_guard lock(shared_->mutex);
        settings = shared_->outputSettings;
        range = shared_->range;
    }
    // Made with the first stream (their number follows the frame size); they
    // outlive the passes of a loop, and go (dropping what they hold) with the request.
    std::vector<SwsPtr> scalers;
    // The compositor's spent source frames, one a lane (made with the lanes, which must go first).
    std::optional<MediaFramePool> sources;
    std::unique_ptr<OrderedLanes<Decoded, Prepared>> lanes;
    // Frames up to this one are in the buffer already, drawn from the last landing.
    std::optional<MediaTime> shownAgain = landAgain(request, settings, stop);
    bool seeking = !shownAgain;  // the first frame of the request answers the seek
    // The end of the last frame put in the buffer: where playback stops when the decoding fails.
    MediaTime shownUntil = MediaTime::invalid;
    if (shownAgain && lastLanding_) shownUntil = lastLanding_->time + lastLanding_->duration;
    const auto fail = [&](MediaError error) { failed_(request.generation, std::move(error), shownUntil); };
    const auto pushed = [&](BufferedFrame frame) {
        const MediaTime end = frame.duration.isNumeric() ? frame.time + frame.duration : frame.time;
        if (!push(std::move(frame), request, stop, sources ? &*sources : nullptr)) return false;
        shownUntil = end;
        return true;
    };
    // A stream that runs out a frame or more before the track's index says its
    // frames end has lost its data (a file cut short after it was indexed):
    // that is a failure, not the end of the clip.
    const auto cutShort = [&](const MediaTime& decodedUntil, const MediaTime& lastDuration) {
        const MediaTime end = trackEnd_.isNumeric() ? MediaTime::minimum(trackEnd_, range.end()) : range.end();
        if (!end.isNumeric()) return false;
        if (!decodedUntil.isNumeric()) return request.target < end;
        const MediaTime frame =
            lastDuration.isNumeric() && lastDuration > MediaTime::zero ? lastDuration : MediaTime::make(1, 10);
        return end - decodedUntil >= frame;
    };
    while (true) {
        auto stream = DecodeStream::open(file_, trackID_, true, DecodeStream::Threading::playback);
        if (!stream) return fail(stream.error());
        (*stream)->seek(request.target);
        {
            std::lock_guard lock(shared_->mutex);
            if (abandoned(request, stop)) return;
            shared_->decodingPass = request.pass;
        }
        if (!lanes) {
            const AVCodecContext* decoder = (*stream)->decoder();
            const int width = settings.width > 0 ? settings.width : decoder->width;
            const int height = settings.height > 0 ? settings.height : decoder->height;
            // Each lane holds at most one converted frame: no more are in flight than lanes.
            scalers.resize(conversionLanes(settings.pixelFormat, width, height, 1));
            sources.emplace(scalers.size());
            lanes = std::make_unique<OrderedLanes<Decoded, Prepared>>(
                scalers.size(), [this, &settings, &scalers, &sources](Decoded&& decoded, std::size_t lane) {
                    return prepared(std::move(decoded), settings, scalers[lane], *sources);
                });
        }
        const MediaTime earliest = request.target - request.toleranceBefore;
        const MediaTime latest = request.target + request.toleranceAfter;
        std::optional<BufferedFrame> candidate;
        std::optional<MediaPixelBuffer> candidateSource;
        bool landed = shownAgain.has_value();
        std::size_t inFlight = 0;
        auto land = [&](BufferedFrame frame, bool byTolerance) {
            const MediaTime start = frame.time;
            if (seeking && candidateSource)
                lastLanding_ = std::make_unique<Landing>(frame.time, frame.duration, std::move(*candidateSource));
            candidateSource.reset();
            if (!pushed(std::move(frame))) return false;
            landed = true;
            if (seeking) landed_(request.generation, start, byTolerance);
            seeking = false;
            return true;
        };
        // The next prepared frame, in order, into the buffer or the seek's
        // choice (a late one is left out); false when the request ends here
        // (abandoned, or failed).
        auto takeConverted = [&] {
            auto next = lanes->take();
            --inFlight;
            if (!next) return false;
            if (!next->pixels) return true;
            if (!*next->pixels) return fail(next->pixels->error()), false;
            BufferedFrame f = bufferedFrame(request, next->time, next->duration, std::move(**next->pixels));
            if (landed) return pushed(std::move(f));
            // The cheapest acceptable frame: the first one inside the tolerances,
            // else the one that shows at the target.
            if (candidate && f.time > request.target)
                return land(std::move(*candidate), false) && pushed(std::move(f));
            const bool inside = within(f.time, earliest, latest);
            const bool covers = !endsBefore(f.time, f.duration, request.target) && f.time <= request.target;
            candidate = std::move(f);
            candidateSource = std::move(next->source);
            return !(inside || covers) || land(std::move(*candidate), inside);
        };
        // Never waits: with no more in flight than lanes, the frame's lane is free.
        auto convert = [&](Decoded decoded) {
            if (!lanes->put(std::move(decoded))) return false;
            ++inFlight;
            return inFlight < (landed ? lanes->laneCount() : 1) || takeConverted();
        };
        std::optional<Decoded> passed;
        auto convertPassed = [&] {
            Decoded last = std::move(*passed);
            passed.reset();
            return convert(std::move(last));
        };
        // The end of the last frame decoded, shown or not.
        MediaTime decodedUntil = MediaTime::invalid;
        MediaTime lastDuration = MediaTime::invalid;
        MediaTime previousTime = MediaTime::invalid;
        // The frames decoded before the data ran out still show, in order.
        const auto finishInFlight = [&] {
            while (inFlight > 0)
                if (!takeConverted()) return false;
            return true;
        };
        while (true) {
            auto frame = (*stream)->nextFrame();
            if (!frame) {
                if (!finishInFlight()) return;
                if (!landed && candidate && !land(std::move(*candidate), false)) return;
                return fail(frame.error());
            }
            const bool atEnd = !*frame || (*stream)->frameTime(**frame) >= range.end();
            if (atEnd) {
                if (!finishInFlight()) return;
                if (!landed && passed && !convertPassed()) return;
                if (!finishInFlight()) return;
                if (!landed && candidate && !land(std::move(*candidate), false)) return;
                if (!*frame && cutShort(decodedUntil, lastDuration))
                    return fail(MediaError{MediaErrorCode::decodeFailed, file_, "the frames end before the track does"});
                break;
            }
            const MediaTime time = (*stream)->frameTime(**frame);
            const MediaTime duration = (*stream)->frameDuration(**frame);
            // Packet durations are not to be trusted: movies our own writer
            // makes with reordered frames read back with a small fraction of
            // a frame each. A frame lasts at least until the next one starts, so the
            // spacing of the frames measures how far the last one reaches;
            // without it a whole clip's last frame ends short of the track
            // and its end would be taken for lost data.
            MediaTime span = duration;
            if (previousTime.isNumeric() && time > previousTime &&
                (!span.isNumeric() || span < time - previousTime))
                span = time - previousTime;
            previousTime = time;
            decodedUntil = span.isNumeric() ? time + span : time;
            lastDuration = span;
            if (shownAgain && time <= *shownAgain) continue;
            Decoded decoded{std::move(*frame), time, duration, request.generation, request.pass, landed};
            if (!landed) {
                // Frames that end before the target are passed by unconverted; the
                // last of them shows only if the next one starts after the target.
                if (endsBefore(time, duration, request.target) && !within(time, earliest, latest)) {
                    passed = std::move(decoded);
                    continue;
                }
                if (passed && time > request.target && !convertPassed()) return;
                passed.reset();
            }
            if (!convert(std::move(decoded))) return;
        }
        {
            std::lock_guard lock(shared_->mutex);
            if (abandoned(request, stop)) return;
            shared_->finishedPass = request.pass;
            shared_->changed.notify_all();
            if (!shared_->looping) return;
            shared_->decodingPass = request.pass + 1;
        }
        shownAgain.reset();
        shownUntil = MediaTime::invalid;
        request.pass += 1;
        request.target = range.start;
        request.toleranceBefore = MediaTime::zero;
        request.toleranceAfter = MediaTime::zero;
    }
}

} // namespace tw::media_detail
