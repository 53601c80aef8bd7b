#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/VideoCompositing.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// How a reader or a player turns a clip's decoded frames into the frames it
// delivers: the render size, the frame timing, the colour tags of the result,
// and the compositor that draws each frame (the default one when none is set).
// A plain value: readers and player items keep their own copy.
struct VideoComposition {
    int renderWidth = 0;
    int renderHeight = 0;
    MediaTime frameDuration = MediaTime::invalid;
    float renderScale = 1;
    // The track whose frames set the output timing; 0: the first video track.
    int sourceTrackIDForFrameTiming = 0;
    std::optional<std::string> colorPrimaries;
    std::optional<std::string> colorTransferFunction;
    std::optional<std::string> colorYCbCrMatrix;
    std::vector<std::shared_ptr<const VideoCompositionInstruction>> instructions;
    // Absent: the default compositor (layer transform, scale to the render size).
    std::shared_ptr<VideoCompositing> customVideoCompositor;

    // From the asset's properties: the render size of its video tracks as
    // shown (each track's natural size through its preferred transform, the
    // largest sides of all of them), one frame of the first video track's
    // nominal rate, and one instruction over the whole clip.
    static VideoComposition make(const Asset& asset);

    // From zero over the longest time a composition can span.
    static std::shared_ptr<const VideoCompositionInstruction> wholeClipInstruction();

    bool hasRenderSize() const { return renderWidth > 0 && renderHeight > 0; }
};

} // namespace tw
