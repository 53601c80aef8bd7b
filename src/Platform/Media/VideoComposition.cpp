/*
 * Builds a composition from an asset's video tracks: a render size that covers them as shown, the
 * first track's frame timing, and one shared instruction from time zero on.
 */
#include "Platform/Media/VideoComposition.h"

#include <cmath>
#include <cstdint>

namespace tw {

namespace {

// Spans the whole of any clip, at the audio-friendly timescale compositions use.
class WholeClipInstruction final : public VideoCompositionInstruction {
public:
    MediaTimeRange timeRange() const override {
        return MediaTimeRange::make(MediaTime::zero, MediaTime::make(INT64_MAX, 48'000));
    }
};

MediaTime frameDurationOf(const AssetTrack& track) {
    // 25 fps gives 0.04 s, or 24000/600000. Without a positive rate the track's shortest frame is
    // used, and failing that 1/30 s.
    if (track.nominalFrameRate > 0) return MediaTime::makeWithSeconds(1.0 / track.nominalFrameRate, 600'000);
    if (track.minFrameDuration.isNumeric()) return track.minFrameDuration;
    return MediaTime::make(1, 30);
}

} // namespace

std::shared_ptr<const VideoCompositionInstruction> VideoComposition::wholeClipInstruction() {
    // The instruction holds no state, so compositions can share one instance.
    static const auto instruction = std::make_shared<const WholeClipInstruction>();
    return instruction;
}

VideoComposition VideoComposition::make(const Asset& asset) {
    VideoComposition composition;
    const auto tracks = asset.tracks(MediaType::video);
    double width = 0, height = 0;
    for (const AssetTrack& track : tracks) {
        const MediaSize shown = track.preferredTransform.applyToSize(track.naturalSize);
        // A quarter turn can make a side negative, hence the abs. Width and height are maximised
        // separately: tracks shown at 1920x1080 and 1080x1920 give 1920x1920.
        width = std::max(width, std::abs(shown.width));
        height = std::max(height, std::abs(shown.height));
    }
    composition.renderWidth = static_cast<int>(std::lround(width));
    composition.renderHeight = static_cast<int>(std::lround(height));
    composition.frameDuration = tracks.empty() ? MediaTime::make(1, 30) : frameDurationOf(tracks.front());
    composition.instructions.push_back(wholeClipInstruction());
    return composition;
}

} // namespace tw
