#include "Platform/Media/detail/VideoDecodeAhead.h"

#include "Platform/Media/detail/DecodeStream.h"
#include "Platform/Media/MediaPixelConversion.h"
#include "Platform/Media/MediaPixelOrientation.h"
#include "Platform/Media/detail/PixelConversion.h"

namespace tw::media_detail {

namespace {

bool within(const MediaTime& t, const MediaTime& lo, const MediaTime& hi) { return t >= lo && t <= hi; }

bool endsBefore(const MediaTime& start, const MediaTime& duration, const MediaTime& time) {
    return duration.isNumeric() && duration > MediaTime::zero ? start + duration <= time : start < time;
}

} // namespace

VideoDecodeAhead::VideoDecodeAhead(std::filesystem::path file, int trackID, AffineTransform preferredTransform,
                                   std::shared_ptr<PlaybackShared> shared, LandedHandler landed, FailedHandler failed)
    : file_(std::move(file)), trackID_(trackID), preferredTransform_(preferredTransform), shared_(std::move(shared)),
      landed_(std::move(landed)), failed_(std::move(failed)), thread_([this](std::stop_token stop) { run(stop); }) {}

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

bool VideoDecodeAhead::push(BufferedFrame frame, const Request& request, const std::stop_token& stop) {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [&] {
        return abandoned(request, stop) || shared_->frames.size() < PlaybackShared::capacity;
    });
    if (abandoned(request, stop)) return false;
    shared_->frames.push_back(std::move(frame));
    shared_->changed.notify_all();
    return true;
}

std::expected<MediaPixelBuffer, MediaError> VideoDecodeAhead::picture(const AVFrame& frame, const MediaTime& time,
                                                                     const VideoOutputSettings& settings,
                                                                     SwsPtr& scaler) const {
    std::shared_ptr<const VideoCompositionFrameComposer> composer;
    {
        std::lock_guard lock(shared_->mutex);
        composer = shared_->composer;
    }
    const MediaError unconvertible{MediaErrorCode::decodeFailed, file_, "cannot convert the decoded picture"};
    if (!composer) {
        // The outputs' size is the shown one: a quarter turn swaps the sides it is scaled to.
        const bool turns = exchangesWidthAndHeight(preferredTransform_);
        const int shownWidth = settings.width > 0 ? settings.width : (turns ? frame.height : frame.width);
        const int shownHeight = settings.height > 0 ? settings.height : (turns ? frame.width : frame.height);
        auto pixels = convert(viewOf(frame), settings.pixelFormat, turns ? shownHeight : shownWidth,
                              turns ? shownWidth : shownHeight, scaler);
        if (!pixels) return std::unexpected(unconvertible);
        if (!reorientsPixels(preferredTransform_)) return std::move(*pixels);
        return orientedPixelBuffer(*pixels, preferredTransform_);
    }
    auto source = convert(viewOf(frame), composer->sourcePixelFormat(), frame.width, frame.height, scaler);
    if (!source) return std::unexpected(unconvertible);
    auto composed = composer->compose(std::move(*source), time);
    if (!composed) return std::unexpected(composed.error());
    if (composed->format == settings.pixelFormat && settings.width <= 0 && settings.height <= 0) return composed;
    const ColorTagSet tags = composed->colorTags;
    auto out = convertPixelBuffer(*composed, settings.pixelFormat, settings.width, settings.height);
    if (out) out->colorTags = tags;
    return out;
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
    SwsPtr scaler;
    bool seeking = true;  // the first frame of the request answers the seek
    while (true) {
        auto stream = DecodeStream::open(file_, trackID_, true);
        if (!stream) return failed_(request.generation, stream.error());
        (*stream)->seek(request.target);
        {
            std::lock_guard lock(shared_->mutex);
            if (abandoned(request, stop)) return;
            shared_->decodingPass = request.pass;
        }
        const MediaTime earliest = request.target - request.toleranceBefore;
        const MediaTime latest = request.target + request.toleranceAfter;
        std::optional<BufferedFrame> candidate;
        bool landed = false;
        auto land = [&](BufferedFrame frame, bool byTolerance) {
            const MediaTime start = frame.time;
            if (!push(std::move(frame), request, stop)) return false;
            landed = true;
            if (seeking) landed_(request.generation, start, byTolerance);
            seeking = false;
            return true;
        };
        while (true) {
            auto frame = (*stream)->nextFrame();
            if (!frame) return failed_(request.generation, frame.error());
            const bool atEnd = !*frame || (*stream)->frameTime(**frame) >= range.end();
            if (atEnd) {
                if (!landed && candidate && !land(std::move(*candidate), false)) return;
                break;
            }
            BufferedFrame f;
            f.generation = request.generation;
            f.pass = request.pass;
            f.time = (*stream)->frameTime(**frame);
            f.duration = (*stream)->frameDuration(**frame);
            auto pixels = picture(**frame, f.time, settings, scaler);
            if (!pixels) return failed_(request.generation, pixels.error());
            f.pixels = std::make_shared<const MediaPixelBuffer>(std::move(*pixels));
            if (landed) {
                if (!push(std::move(f), request, stop)) return;
                continue;
            }
            // The cheapest acceptable frame: the first one inside the tolerances,
            // else the one that shows at the target.
            if (candidate && f.time > request.target) {
                if (!land(std::move(*candidate), false)) return;
                if (!push(std::move(f), request, stop)) return;
                continue;
            }
            const bool inside = within(f.time, earliest, latest);
            const bool covers = !endsBefore(f.time, f.duration, request.target) && f.time <= request.target;
            candidate = std::move(f);
            if (inside || covers) {
                if (!land(std::move(*candidate), inside)) return;
            }
        }
        {
            std::lock_guard lock(shared_->mutex);
            if (abandoned(request, stop)) return;
            shared_->finishedPass = request.pass;
            shared_->changed.notify_all();
            if (!shared_->looping) return;
            shared_->decodingPass = request.pass + 1;
        }
        request.pass += 1;
        request.target = range.start;
        request.toleranceBefore = MediaTime::zero;
        request.toleranceAfter = MediaTime::zero;
    }
}

} // namespace tw::media_detail
