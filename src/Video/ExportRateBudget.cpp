#include "Video/ExportRateBudget.h"

#include <algorithm>

namespace tw {

namespace {

// The movie's sample tables grow with the clip; its headers, metadata and
// timecode track are a few kilobytes whatever its length.
constexpr double kContainerShare = 0.01;
constexpr double kContainerBits = 64'000;
// The buffer is a second of the rate, or less on a short clip, so that its
// start fill takes at most a fifth of the clip's bits. Started nine tenths
// full (the encoders' own default): an encoder with a nearly empty buffer
// plans so cautiously that a short clip gets a third of its bits.
constexpr double kStartShare = 0.2;
constexpr double kStartFill = 0.9;
constexpr double kShortestBufferSeconds = 0.1;
// Below this share of the promise, the container's own bytes would starve a
// clip of a fraction of a second; such a clip may pass its estimate by them.
constexpr double kLowestRateShare = 0.5;

} // namespace

ExportRateBudget ExportRateBudget::forClip(std::int64_t promisedBitrate, double seconds) {
    if (promisedBitrate <= 0) return {};
    const auto promised = static_cast<double>(promisedBitrate);
    if (!(seconds > 0)) return {promisedBitrate, promisedBitrate, promisedBitrate, 0};
    const double clipBits = promised * seconds * (1 - kContainerShare) - kContainerBits;
    const double buffer =
        std::clamp(clipBits * kStartShare / kStartFill, promised * kShortestBufferSeconds, promised);
    const double start = buffer * kStartFill;
    const double rate = std::max((clipBits - start) / seconds, promised * kLowestRateShare);
    const auto ceiling = static_cast<std::int64_t>(rate);
    return {ceiling, ceiling, static_cast<std::int64_t>(buffer), static_cast<std::int64_t>(start)};
}

} // namespace tw
