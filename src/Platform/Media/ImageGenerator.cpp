#include "Platform/Media/ImageGenerator.h"

#include "Platform/Media/MediaPixelOrientation.h"
#include "Platform/Media/detail/DecodeStream.h"
#include "Platform/Media/detail/PixelConversion.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// A frame kept between requests is kept as its small picture: a decoded frame
// held would keep its buffer from the decoder's pool, which then makes another
// (25 MB at 4K 10-bit).
struct SequentialImageGenerator::Reading {
    struct Kept {
        MediaPixelBuffer picture;
        MediaTime start = MediaTime::invalid;
        MediaTime duration = MediaTime::invalid;
    };
    std::unique_ptr<DecodeStream> stream;
    AssetTrack track;
    std::optional<Kept> last;    // the frame returned last, which may show again
    std::optional<Kept> pending; // read past the last request's time: the next one may want it
    bool skipping = false;       // pictures nothing refers to are left undecoded
};

SequentialImageGenerator::SequentialImageGenerator(Asset asset) : asset_(std::move(asset)) {}

SequentialImageGenerator::~SequentialImageGenerator() = default;

std::expected<GeneratedImage, MediaError> SequentialImageGenerator::copyImage(const MediaTime& time) {
    if (!time.isNumeric()) return std::unexpected(MediaError{MediaErrorCode::invalidArgument, asset_.url(), "time"});
    if (!reading_) {
        const auto videos = asset_.tracks(MediaType::video);
        if (videos.empty()) return std::unexpected(MediaError{MediaErrorCode::noSuchTrack, asset_.url(), "no video track"});
        auto stream = DecodeStream::open(asset_.url(), videos.front().trackID, true,
                                         decodesWithLittleMemory ? DecodeStream::Threading::slicesOnly
                                                                 : DecodeStream::Threading::framesAndSlices);
        if (!stream) return std::unexpected(stream.error());
        ++openings_;
        (*stream)->skipUnreferencedPictures(skipsUnreferencedPictures);
        reading_ = std::make_unique<Reading>(
            Reading{std::move(*stream), videos.front(), std::nullopt, std::nullopt, skipsUnreferencedPictures});
    }
    Reading& r = *reading_;
    const Settings settings{maximumSize, appliesPreferredTrackTransform, pixelFormat};
    const auto keep = [&](FramePtr frame) -> std::expected<Reading::Kept, MediaError> {
        auto pixels = picture(*frame, r.track, settings, asset_.url());
        if (!pixels) return std::unexpected(pixels.error());
        return Reading::Kept{std::move(*pixels), r.stream->frameTime(*frame), r.stream->frameDuration(*frame)};
    };
    const auto nextFrame = [&]() -> std::expected<FramePtr, MediaError> {
        if (stop.stop_requested())
            return std::unexpected(MediaError{MediaErrorCode::cancelled, asset_.url(), "the reading was stopped"});
        auto next = r.stream->nextFrame();
        if (next && *next) ++decodedPictures_;
        return next;
    };
    const MediaTime target = MediaTime::maximum(MediaTime::zero, MediaTime::minimum(time, asset_.duration()));
    const MediaTime earliest = target - requestedTimeToleranceBefore;
    const MediaTime latest = target + requestedTimeToleranceAfter;
    // Without a bound the nearest keyframe is wanted, which only a seek finds.
    const bool bounded = requestedTimeToleranceBefore.isNumeric() && requestedTimeToleranceAfter.isNumeric();
    const bool lastWillDo = bounded && r.last && within(r.last->start, earliest, latest);
    if (!lastWillDo) {
        const bool decodeOn =
            bounded && r.last && r.last->start <= target && target - r.last->start <= kDecodeOnLimit;
        const auto seekToTarget = [&] {
            r.stream->seek(target);
            ++seeks_;
            r.last.reset();
            r.pending.reset();
        };
        if (!decodeOn) seekToTarget();
        // The best frame so far: the last one kept, or one just decoded (converted once chosen for good).
        std::optional<Reading::Kept> chosenKept = std::move(r.last);
        FramePtr chosenFrame;
        // Whether the frame chosen so far may be returned once a later one starts after the target.
        const auto chosenWillDo = [&] {
            const auto will = [&](const MediaTime& start, const MediaTime& duration) {
                return within(start, earliest, latest) || (duration.isNumeric() && start + duration > target);
            };
            if (chosenFrame) return will(r.stream->frameTime(*chosenFrame), r.stream->frameDuration(*chosenFrame));
            return chosenKept && will(chosenKept->start, chosenKept->duration);
        };
        // A decoded frame that ends before the target is let go before the next
        // is decoded: held, it keeps a picture of the decoder's pool (25 MB at
        // 4K 10-bit) beside the ones the decoder holds. It would show only if
        // the next frame started after the target (a gap in the times) or none
        // followed; then the search runs again from the keyframe, keeping each.
        // While pictures are skipped, a gap may be a skipped picture: a frame
        // after the target is taken when it is inside the window, and when
        // neither it nor the one before will do, the search runs again with
        // every picture decoded, as it does from then on.
        for (const bool keepsPassed : {false, true}) {
            bool letGo = false;
            bool again = false;
            while (true) {
                if (r.pending) {
                    const Reading::Kept& next = *r.pending;
                    if ((chosenFrame || chosenKept) && next.start > target) {
                        if (!r.skipping || chosenWillDo()) break;
                        again = !within(next.start, earliest, latest);
                        if (again) break;
                    }
                    chosenFrame.reset();
                    chosenKept = std::move(r.pending);
                    r.pending.reset();
                    if (within(chosenKept->start, earliest, latest)) break;
                    if (chosenKept->duration.isNumeric() && chosenKept->start + chosenKept->duration > target) break;
                    continue;
                }
                auto next = nextFrame();
                if (!next) {
                    reading_.reset(); // a damaged stream is opened afresh next time
                    return std::unexpected(next.error());
                }
                FramePtr frame = std::move(*next);
                if (!frame) {  // past the last frame: the last one shows
                    again = r.skipping ? !chosenWillDo() : letGo && !chosenFrame && !chosenKept;
                    break;
                }
                const MediaTime start = r.stream->frameTime(*frame);
                const MediaTime duration = r.stream->frameDuration(*frame);
                if ((chosenFrame || chosenKept) && start > target && (!r.skipping || chosenWillDo())) {
                    auto kept = keep(std::move(frame));
                    if (!kept) return std::unexpected(kept.error());
                    r.pending = std::move(*kept);
                    break;
                }
                if ((letGo || r.skipping) && start > target && !within(start, earliest, latest)) {
                    again = true;
                    break;
                }
                chosenFrame = std::move(frame);
                chosenKept.reset();
                if (within(start, earliest, latest)) break;
                if (duration.isNumeric() && start + duration > target) break;
                if (!keepsPassed && duration.isNumeric()) {
                    chosenFrame.reset();
                    letGo = true;
                }
            }
            if (!again) break;
            if (r.skipping) {
                r.skipping = false;
                r.stream->skipUnreferencedPictures(false);
            }
            seekToTarget();
            chosenFrame.reset();
            chosenKept.reset();
        }
        if (chosenFrame) {
            auto kept = keep(std::move(chosenFrame));
            if (!kept) return std::unexpected(kept.error());
            chosenKept = std::move(*kept);
        }
        if (!chosenKept) return std::unexpected(MediaError{MediaErrorCode::decodeFailed, asset_.url(), "no frame at that time"});
        r.last = std::move(chosenKept);
    }
    return GeneratedImage{r.last->picture, r.last->start};
}

} // namespace tw
