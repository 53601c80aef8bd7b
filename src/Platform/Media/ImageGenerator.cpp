#include "Platform/Media/ImageGenerator.h"

#include "Platform/Media/OrientedPixels.h"
#include "Platform/Media/detail/DecodeStream.h"
#include "Platform/Media/detail/PixelConversion.h"

#include <algorithm>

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

    const bool turn = appliesPreferredTrackTransform && (track.preferredTransform.quarterTurns() % 2 == 1);
    const auto [w, h] = turn ? fitted(chosen->height, chosen->width, maximumSize) : fitted(chosen->width, chosen->height, maximumSize);
    SwsPtr scaler;
    auto pixels = convert(viewOf(*chosen), pixelFormat, turn ? h : w, turn ? w : h, scaler);
    if (!pixels) return std::unexpected(MediaError{MediaErrorCode::decodeFailed, asset_.url(), "cannot convert the frame"});
    if (appliesPreferredTrackTransform) *pixels = orientedPixels(std::move(*pixels), track.preferredTransform);
    return GeneratedImage{std::move(*pixels), chosenTime};
}

} // namespace tw
