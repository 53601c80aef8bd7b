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

} // namespace

std::expected<GeneratedImage, MediaError> ImageGenerator::copyImage(const MediaTime& time) const {
    std::expected<GeneratedImage, MediaError> result =
        std::unexpected(MediaError{MediaErrorCode::decodeFailed, asset_.url(), "no frame at that time"});
    copyImages(std::span<const MediaTime>(&time, 1), [&](std::size_t, std::expected<GeneratedImage, MediaError> image) {
        result = std::move(image);
        return false;
    });
    return result;
}

void ImageGenerator::copyImages(std::span<const MediaTime> times, const ImageHandler& deliver) const {
    if (times.empty()) return;
    const auto fail = [&](std::size_t index, MediaErrorCode code, const char* what) {
        (void)deliver(index, std::unexpected(MediaError{code, asset_.url(), what}));
    };
    const auto videos = asset_.tracks(MediaType::video);
    if (videos.empty()) return fail(0, MediaErrorCode::noSuchTrack, "no video track");
    if (!isRGB(pixelFormat)) return fail(0, MediaErrorCode::invalidArgument, "images are packed RGBA");
    const AssetTrack& track = videos.front();
    auto stream = DecodeStream::open(asset_.url(), track.trackID, true);
    if (!stream) {
        (void)deliver(0, std::unexpected(stream.error()));
        return;
    }
    // Decoding on is cheaper than seeking back to a key frame while the next
    // time is this close to the last frame read.
    const MediaTime decodeOnLimit = MediaTime::makeWithSeconds(2.0, 600);
    FramePtr carried; // read past the last time: the first candidate for the next
    MediaTime carriedTime = MediaTime::invalid;
    FramePtr last;    // the frame chosen last, shown when the track ends
    MediaTime lastTime = MediaTime::invalid;
    MediaTime readTo = MediaTime::invalid;
    for (std::size_t index = 0; index < times.size(); ++index) {
        const MediaTime& time = times[index];
        if (!time.isNumeric()) {
            fail(index, MediaErrorCode::invalidArgument, "time");
            return;
        }
        const MediaTime target = MediaTime::maximum(MediaTime::zero, MediaTime::minimum(time, asset_.duration()));
        const MediaTime earliest = target - requestedTimeToleranceBefore;
        const MediaTime latest = target + requestedTimeToleranceAfter;
        // With no limit before the time, the key frame a seek lands on is the
        // cheapest frame, not the one after the last time.
        const bool decodesOn = readTo.isNumeric() && requestedTimeToleranceBefore.isNumeric() && target >= readTo &&
                               target - readTo <= decodeOnLimit;
        if (!decodesOn) {
            (*stream)->seek(target);
            carried.reset();
            last.reset();
        }
        FramePtr chosen;
        MediaTime chosenTime = MediaTime::invalid;
        while (true) {
            FramePtr frame;
            MediaTime start = MediaTime::invalid;
            if (carried) {
                frame = std::move(carried);
                start = carriedTime;
            } else {
                auto next = (*stream)->nextFrame();
                if (!next) {
                    (void)deliver(index, std::unexpected(next.error()));
                    return;
                }
                if (!*next) break; // past the last frame: the last one shows
                frame = std::move(*next);
                start = (*stream)->frameTime(*frame);
            }
            readTo = start;
            const MediaTime duration = (*stream)->frameDuration(*frame);
            if (chosen && start > target) {
                carried = std::move(frame);
                carriedTime = start;
                break;
            }
            chosen = std::move(frame);
            chosenTime = start;
            if (within(start, earliest, latest)) break;
            if (duration.isNumeric() && start + duration > target) break;
        }
        if (!chosen && last) {
            chosen = std::move(last);
            chosenTime = lastTime;
        }
        if (!chosen) {
            fail(index, MediaErrorCode::decodeFailed, "no frame at that time");
            return;
        }
        const bool turn = appliesPreferredTrackTransform && exchangesWidthAndHeight(track.preferredTransform);
        const auto [w, h] = turn ? fitted(chosen->height, chosen->width, maximumSize)
                                 : fitted(chosen->width, chosen->height, maximumSize);
        SwsPtr scaler;
        auto pixels = convert(viewOf(*chosen), pixelFormat, turn ? h : w, turn ? w : h, scaler);
        if (!pixels) {
            fail(index, MediaErrorCode::decodeFailed, "cannot convert the frame");
            return;
        }
        if (appliesPreferredTrackTransform) *pixels = orientedPixelBuffer(*pixels, track.preferredTransform);
        last = std::move(chosen);
        lastTime = chosenTime;
        if (!deliver(index, GeneratedImage{std::move(*pixels), chosenTime})) return;
    }
}

} // namespace tw
