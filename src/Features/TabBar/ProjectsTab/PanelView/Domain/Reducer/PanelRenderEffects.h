#pragma once

// The panel's renders. Cases never render: they return one of these effects and
// the result comes back as an action. Every effect delivers its actions only
// while it has not been cancelled (the store drops sends of a cancelled effect).

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace tw::panel_effects {

using PanelEffect = Effect<PanelReducer::Action>;

// The photo preview never renders more pixels than 1280 x 720.
inline constexpr std::int64_t kPreviewPixelBudget = 921'600;
// Mask and crop edits render at most once per this interval, plus one trailing render.
inline constexpr std::chrono::milliseconds kRenderThrottleInterval{40};

// A run that only sends `filter`; callers add their cancel id with cancel-in-flight.
PanelEffect renderRequest();
// The trailing render of the mask and crop throttles: waits the throttle
// interval on the clock dependency (resolved now, inside reduce), then sends
// `filter`; a cancel during the wait ends it without an action.
PanelEffect delayedRenderRequest();
// `restoreColorCurve`: `save`, then `filter`.
PanelEffect curveResetEffect();
// `colorCurvesPointStopDragging`: `save`.
PanelEffect curveDragEndEffect();

// What the photo render grades: the working still and the grade.
struct PhotoRenderRequest {
    // The panel's render chain, which is the process-wide one in the app.
    LutLoader* loader = nullptr;
    SharedImage image;
    std::optional<FilterData> look;
    double intensity = 65;
    std::vector<EditCollection> edits;
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
    CurvePointsByChannel curves;
    HSLAdjustments hsl;
    ColorWheelsAdjustments wheels;
    std::vector<Mask> masks;
    CropState crop = CropState::identity();
    // Sent back with the result; 0 when the request is not ordered.
    std::uint64_t generation = 0;
};
// The request of `filterImage` for the panel as it is now.
PhotoRenderRequest photoRenderRequest(const PanelReducer::State& state);
// The preview size of an uncropped still: scaled into the budget with even sides
// when it holds at least the budget's pixels, else unchanged.
ImageSize previewSizeWithinBudget(ImageSize size);
// Grades the still within the preview budget through the shared render chain
// and sends `previewImageUpdated`, then `cropRendered` with the crop it used;
// nothing when the chain yields no image.
PanelEffect photoRender(PhotoRenderRequest request);

// What the look thumbnails are rendered from.
struct LookThumbnailsRequest {
    std::vector<FilterData> looks;
    Image sourceImage;
    LutLoader* loader = nullptr;
    CurrentBaseLog baseLog = CurrentBaseLog::regular;
    CurvePointsByChannel curves;
    HSLAdjustments hsl;
    ColorWheelsAdjustments wheels;
    double intensity = 65;
};
// The edit list of a thumbnail: a `source` entry at 0 for Apple Log footage, else empty.
std::vector<EditCollection> thumbnailEditCollection(CurrentBaseLog baseLog);
// One `loadedPreview` per look, in order; a look whose render fails gets an empty image.
PanelEffect lookThumbnails(LookThumbnailsRequest request);

// What the video render builds, and which of its steps are needed.
struct VideoRenderRequest {
    std::shared_ptr<PlayerItem> item;
    PhotoRenderRequest grade; // without a still
    StabilizationState stabilization;
    bool tracksLoaded = false;
    bool needsMediaSize = false;
    // The peeked mask when its peek has not been shown yet.
    std::optional<UUID> pendingPeek;
    bool cropChanged = false;
    bool needsOriginalComposition = false;
    bool sendsHistogramUpdate = false;
    bool resumesPlayback = false;
    bool saves = false;
    // The render's place in the order of the item's installs.
    std::uint64_t ticket = 0;
};
VideoRenderRequest videoRenderRequest(const PanelReducer::State& state);

// The video render of `filterVideo` (cancellable under previewGeneration by the
// caller), in order and as needed: `assetTracksLoaded`, `mediaSizeLoaded`, the
// graded composition installed on the item (waiting for its first frame when a
// peek or a crop must show), `maskPeekRendered`, `cropRendered`,
// `originalCompositionBuilt`, `updateVideoHistogram`, `playerShouldPlay`, `save`.
PanelEffect videoRender(VideoRenderRequest request);
PanelEffect videoRender(const PanelReducer::State& state);

} // namespace tw::panel_effects
