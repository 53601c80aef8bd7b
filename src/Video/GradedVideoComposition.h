#pragma once

#include "Platform/Dependencies/Clock.h"
#include "Platform/Media/PlayerItem.h"
#include "Rendering/LutLoader.h"
#include "Stabilization/State/StabilizationState.h"
#include "Video/CompositionInstallOrder.h"
#include "Video/GradedFrameRenderer.h"
#include "Video/OnceSignal.h"
#include "Video/WideColorVideoComposition.h"

#include <chrono>
#include <memory>
#include <optional>

namespace tw {

// What the editor's player shows of a graded clip: a composition for the
// player item's asset whose every frame runs through the grade at the preview
// budget, installed on the item with the source's colour tags.
struct GradedCompositionInput {
    std::weak_ptr<const LutLoader> loader;
    // Present when the caller waits for the first graded frame.
    std::shared_ptr<OnceSignal> signal;
    std::shared_ptr<PlayerItem> playerItem;
    VideoGrade grade;
    bool showOriginal = false;
    StabilizationState stabilization;
    // The clock dependency; runs the half-second release after installing.
    std::shared_ptr<Clock> clock;
    // When given, the composition goes on the item only if no later render's has.
    CompositionInstallOrder* order = nullptr;
    std::uint64_t ticket = 0;
};

// Without a first frame, a waiting editor is released this long after the install.
inline constexpr std::chrono::milliseconds kFirstFrameTimeout{500};

// Builds the composition and installs it on the player item. Returns it when
// installed; none when the loader is gone, the render size is empty or a
// later render installed first (the signal has then fired).
std::optional<VideoComposition> buildGradedComposition(const GradedCompositionInput& input);

// The per-frame handler of the graded composition: the renderer's image of
// the request's source; fires the signal after a graded (not an original) frame.
Image renderGradedFrame(const WideColorVideoComposition::FrameRequest& request, const GradedFrameRenderer& renderer,
                        const std::shared_ptr<OnceSignal>& signal);

// Tags the composition with the source's colour, or leaves it untagged when the
// grade converts the source itself (a log conversion, an HDR source filter).
void setCompositionColorTags(WideColorVideoComposition& composition, const VideoExportColorMetadata& colorMetadata,
                             const VideoGrade& grade);

// Sets the colour tags and the render size and puts the composition on the
// item; see buildGradedComposition.
std::optional<VideoComposition> installComposition(WideColorVideoComposition& composition,
                                                   const GradedCompositionInput& input,
                                                   const VideoExportColorMetadata& colorMetadata);

} // namespace tw
