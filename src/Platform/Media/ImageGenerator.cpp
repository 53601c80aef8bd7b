#include "Platform/Media/ImageGenerator.h"

#include "Platform/Media/detail/DecodeStream.h"
#include "Platform/Media/detail/PixelConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tw {

using namespace media_detail;

namespace {

int bytesPerPixel(MediaPixelFormat format) { return format == MediaPixelFormat::bgra8 ? 4 : 8; }

// Turns a packed picture by whole quarter turns (clockwise on screen) and/or
// mirrors it, as the track matrix says.
MediaPixelBuffer oriented(const MediaPixelBuffer& in, const AffineTransform& t) {
    const int turns = t.quarterTurns();
    const bool mirrored = turns < 0 && std::abs(std::abs(t.a) - 1) < 1e-6 && std::abs(t.b) < 1e-6 && std::abs(t.c) < 1e-6;
    if (turns <= 0 && !mirrored) return in;
    const bool swap = turns == 1 || turns == 3;
    MediaPixelBuffer out = MediaPixelBuffer::make(in.format, swap ? in.height : in.width, swap ? in.width : in.height);
    out.colorTags = in.colorTags;
    const int bpp = bytesPerPixel(in.format);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            int ox = x, oy = y;
            if (mirrored) {
                ox = t.a < 0 ? in.width - 1 - x : x;
                oy = t.d < 0 ? in.height - 1 - y : y;
            } else if (turns == 1) {
                ox = in.height - 1 - y;
                oy = x;
            } else if (turns == 2) {
                ox = in.width - 1 - x;
                oy = in.height - 1 - y;
            } else if (turns == 3) {
                ox = y;
                oy = in.width - 1 - x;
            }
            std::memcpy(out.row(0, oy) + ox * bpp, in.row(0, y) + x * bpp, static_cast<std::size_t>(bpp));
        }
    }
    return out;
}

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
    if (appliesPreferredTrackTransform) *pixels = oriented(*pixels, track.preferredTransform);
    return GeneratedImage{std::move(*pixels), chosenTime};
}

} // namespace tw
