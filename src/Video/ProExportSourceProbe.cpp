/*
 * Gathers the facts about a clip that export options depend on, reading only the first video track
 * and the first audio track. The warming variant runs the plain probe first and then, for large
 * sizes, queries the encoders on the same thread.
 */
#include "Video/ProExportSourceProbe.h"

#include "Video/VideoExportColorMetadataLoading.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// A time without a finite length in seconds counts as 0, so no NaN or infinity reaches the
// options.
double secondsOrZero(const MediaTime& time) {
    const double seconds = time.seconds();
    return std::isfinite(seconds) ? seconds : 0.0;
}

} // namespace

std::optional<ProExportSource> probeProExportSource(const Asset& asset, const std::optional<TrimRange>& trim,
                                                    const CropState& crop) {
    const std::vector<AssetTrack> video = asset.tracks(MediaType::video);
    if (video.empty()) return std::nullopt;
    const AssetTrack& track = video.front();

    ProExportSource source;
    const MediaSize shown = track.uprightSize();
    const Size2D cropped = crop.outputSize({shown.width, shown.height});
    source.naturalSize = {cropped.width, cropped.height};
    source.fps = track.nominalFrameRate > 0 ? double(track.nominalFrameRate) : 30.0;
    source.duration = trim ? secondsOrZero(trim->end - trim->start) : secondsOrZero(asset.duration());

    const VideoExportColorMetadata color = loadVideoExportColorMetadata(track);
    source.isHDR = color.isHDR();
    source.is10Bit = color.is10Bit;

    const std::vector<AssetTrack> audio = asset.tracks(MediaType::audio);
    source.hasAudio = !audio.empty();
    // With an unknown rate the default stays in place, while hasAudio still says there is sound.
    if (source.hasAudio && audio.front().estimatedDataRate > 0)
        source.audioBitsPerSecond = double(audio.front().estimatedDataRate);
    return source;
}

std::optional<ProExportSource> probeProExportSourceWarmingEncoders(const Asset& asset,
                                                                   const std::optional<TrimRange>& trim,
                                                                   const CropState& crop,
                                                                   ExportEncoderProbe& encoders) {
    auto source = probeProExportSource(asset, trim, crop);
    if (!source) return source;
    const VideoSize& size = source->naturalSize;
    // Either side can exceed the limit: 2880x2880 does through its short side, although its long
    // side is under 3840, while 3840x2160 does not.
    const bool beyondUHD = size.longSide() > 3840 || std::min(size.width, size.height) > 2160;
    // The result is dropped because the call is made for the answers it leaves cached.
    if (size.isUsable() && beyondUHD) encoders.largestExportSize(size);
    return source;
}

} // namespace tw
