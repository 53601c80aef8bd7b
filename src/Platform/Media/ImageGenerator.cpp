#include "Platform/Media/ImageGenerator.h"

#include "Platform/Media/MediaPixelOrientation.h"
#include "Platform/Media/detail/DecodeStream.h"
#include "Platform/Media/detail/PixelConversion.h"

#include <algorithm>
#include <cmath>

namespace tw {

using namespace media_detail;

namespace {

// The largest even-sided size inside `box` with the aspect of `size`.
std::pair<int, int> fitted(int width, int height, MediaSize box) {
    double scale = 1;
    if (box.width > 0) scale = std::min(scale, box.width / width);
    if (box.height > 0) scale = std::min(scale, box.height / height);
    if (scale >= 1) return {width, height};
    auto side = [&](int v) { return std::max(2, 2 * static_cast<int>(v * scale / 2)); };
    return {side(width), side(height)};
}

bool within(const MediaTime& t, const MediaTime& lo, const MediaTime& hi) { return t >= lo && t <= hi; }

// Decoding on from the last frame beats a seek back to a keyframe up to this far ahead.
const MediaTime kDecodeOnLimit = MediaTime::make(2, 1);

struct Settings {
    MediaSize maximumSize;
    bool appliesPreferredTrackTransform = false;
    MediaPixelFormat pixelFormat = MediaPixelFormat::bgra8;
};

std::expected<MediaPixelBuffer, MediaError> picture(const AVFrame& frame, const AssetTrack& track,
                                                    const Settings& settings, const std::filesystem::path& url) {
    const bool turn = settings.appliesPreferredTrackTransform && exchangesWidthAndHeight(track.preferredTransform);
    const auto [w, h] = turn ? fitted(frame.height, frame.width, settings.maximumSize)
                             : fitted(frame.width, frame.height, settings.maximumSize);
    SwsPtr scaler;
    auto pixels = convert(viewOf(frame), settings.pixelFormat, turn ? h : w, turn ? w : h, scaler);
    if (!pixels) return std::unexpected(MediaError{MediaErrorCode::decodeFailed, url, "cannot convert the frame"});
    if (settings.appliesPreferredTrackTransform) *pixels = orientedPixelBuffer(*pixels, track.preferredTransform);
    return std::move(*pixels);
}

} // namespace

std::expected<GeneratedImage, MediaError> ImageGenerator::copyImage(const MediaTime& time) const {
    const auto videos = asset_.tracks(MediaType::video);
    if (videos.empty()) return std::unexpected(MediaError{MediaErrorCode::noSuchTrack, asset_.url(), "no video track"});
    if (!time.isNumeric()) return std::unexpected(MediaError{MediaErrorCode::invalidArgument, asset_.url(), "time"});
    if (!isRGB(pixelFormat))
        return std::unexpected(MediaError{MediaErrorCode::invalidArgument, asset_.url(), "images are packed RGBA"});
    const AssetTrack& track = videos.front();
    auto stream = DecodeStream::open(asset_.url(), track.trackID, true);
    if (!stream) return std::unexpected(stream.error());
    const MediaTime target = MediaTime::maximum(MediaTime::zero, MediaTime::minimum(time, asset_.duration()));
    const MediaTime earliest = target - requestedTimeToleranceBefore;
    const MediaTime latest = target + requestedTimeToleranceAfter;
    (*stream)->seek(target);

    FramePtr chosen;
    MediaTime chosenTime = MediaTime::invalid;
    while (true) {
        auto frame = (*stream)->nextFrame();
        if (!frame) return std::unexpected(frame.error());
        if (!*frame) break;  // past the last frame: the last one shows
        const MediaTime start = (*stream)->frameTime(**frame);
        const MediaTime duration = (*stream)->frameDuration(**frame);
        if (chosen && start > target) break;
        chosen = std::move(*frame);
        chosenTime = start;
        if (within(start, earliest, latest)) break;
        if (duration.isNumeric() && start + duration > target) break;
    }
    if (!chosen) return std::unexpected(MediaError{MediaErrorCode::decodeFailed, asset_.url(), "no frame at that time"});

    auto pixels = picture(*chosen, track, {maximumSize, appliesPreferredTrackTransform, pixelFormat}, asset_.url());
    if (!pixels) return std::unexpected(pixels.error());
    return GeneratedImage{std::move(*pixels), chosenTime};
}

struct SequentialImageGenerator::Reading {
    std::unique_ptr<DecodeStream> stream;
    AssetTrack track;
    FramePtr last;        // the frame returned last, which may show again
    MediaTime lastStart = MediaTime::invalid;
    FramePtr pending;     // read past the last request's time: the next one may want it
};

SequentialImageGenerator::SequentialImageGenerator(Asset asset) : asset_(std::move(asset)) {}

SequentialImageGenerator::~SequentialImageGenerator() = default;

std::expected<GeneratedImage, MediaError> SequentialImageGenerator::copyImage(const MediaTime& time) {
    if (!time.isNumeric()) return std::unexpected(MediaError{MediaErrorCode::invalidArgument, asset_.url(), "time"});
    if (!isRGB(pixelFormat))
        return std::unexpected(MediaError{MediaErrorCode::invalidArgument, asset_.url(), "images are packed RGBA"});
    if (!reading_) {
        const auto videos = asset_.tracks(MediaType::video);
        if (videos.empty()) return std::unexpected(MediaError{MediaErrorCode::noSuchTrack, asset_.url(), "no video track"});
        auto stream = DecodeStream::open(asset_.url(), videos.front().trackID, true);
        if (!stream) return std::unexpected(stream.error());
        ++openings_;
        reading_ = std::make_unique<Reading>(Reading{std::move(*stream), videos.front(), nullptr, MediaTime::invalid, nullptr});
    }
    Reading& r = *reading_;
    const MediaTime target = MediaTime::maximum(MediaTime::zero, MediaTime::minimum(time, asset_.duration()));
    const MediaTime earliest = target - requestedTimeToleranceBefore;
    const MediaTime latest = target + requestedTimeToleranceAfter;
    // Without a bound the nearest keyframe is wanted, which only a seek finds.
    const bool bounded = requestedTimeToleranceBefore.isNumeric() && requestedTimeToleranceAfter.isNumeric();
    const bool lastWillDo = bounded && r.last && within(r.lastStart, earliest, latest);
    if (!lastWillDo) {
        const bool decodeOn =
            bounded && r.last && r.lastStart <= target && target - r.lastStart <= kDecodeOnLimit;
        if (!decodeOn) {
            r.stream->seek(target);
            ++seeks_;
            r.last.reset();
            r.pending.reset();
            r.lastStart = MediaTime::invalid;
        }
        FramePtr chosen = std::move(r.last);
        MediaTime chosenTime = r.lastStart;
        while (true) {
            FramePtr frame = std::move(r.pending);
            if (!frame) {
                auto next = r.stream->nextFrame();
                if (!next) {
                    reading_.reset(); // a damaged stream is opened afresh next time
                    return std::unexpected(next.error());
                }
                frame = std::move(*next);
            }
            if (!frame) break; // past the last frame: the last one shows
            const MediaTime start = r.stream->frameTime(*frame);
            const MediaTime duration = r.stream->frameDuration(*frame);
            if (chosen && start > target) {
                r.pending = std::move(frame);
                break;
            }
            chosen = std::move(frame);
            chosenTime = start;
            if (within(start, earliest, latest)) break;
            if (duration.isNumeric() && start + duration > target) break;
        }
        if (!chosen) return std::unexpected(MediaError{MediaErrorCode::decodeFailed, asset_.url(), "no frame at that time"});
        r.last = std::move(chosen);
        r.lastStart = chosenTime;
    }
    auto pixels = picture(*r.last, r.track, {maximumSize, appliesPreferredTrackTransform, pixelFormat}, asset_.url());
    if (!pixels) return std::unexpected(pixels.error());
    return GeneratedImage{std::move(*pixels), r.lastStart};
}

} // namespace tw
