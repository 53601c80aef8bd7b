#pragma once

// The panel's effects that bring media facts in and hand long work out: the
// opening sequence, log detection, the first still of a clip, the trim poster,
// the save hand-over and the stabilisation analysis. Each reports only through
// panel actions, which the store drops once the effect has been cancelled.
// Services are resolved from `panelMediaClient` when the effect is made, so
// call these inside `reduce`.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/ImageGenerator.h"

#include <memory>
#include <optional>

namespace tw::panel_effects {

using PanelEffect = Effect<PanelReducer::Action>;

// First stills and trim posters are fitted into this box (points).
inline constexpr double kMediaThumbnailSide = 200;
// A first still's or trim poster's copy fitted into that box.
SharedImage fittedThumbnail(const SharedImage& image);

// `onAppear`: `loadPresets`; then for a clip `imagesCreated` from the project's
// stills when it holds both, else `createOriginalImage`; for a photo, given
// both stills, `imagesCreated` and `filter`.
PanelEffect panelOpening(const ProjectData& project, SharedImage original, SharedImage resized);

// `detectLOGVideo`: `logVideoDetected` when the clip has a log profile;
// nothing for `regular` or a detector error.
PanelEffect logDetection(std::shared_ptr<const Asset> asset);

// `createOriginalImage`: `imagesCreated` with the generator's frame at `time`
// and its copy fitted into 200 x 200; nothing when no frame can be made.
PanelEffect firstStill(std::shared_ptr<const ImageGenerator> generator, MediaTime time);

// `refreshTrimPoster` (cancellable under trimPoster by the caller): the exact,
// upright frame at `time` as `trimPosterCreated`, or `save` when none can be made.
PanelEffect trimPoster(std::shared_ptr<const Asset> asset, MediaTime time);

// `save`: hands the project to the embedding editor as `saveProject`.
PanelEffect saveHandOver(ProjectData project);

// The analysis of `stabilizeAnalyzeTapped` (cancellable under stabilization by
// the caller): `stabilizeProgress` as it goes, then `stabilizeAnalysisFinished`
// or `stabilizeAnalysisFailed`; nothing after a cancellation. The scan feed is
// cleared when it starts and when it ends, whatever the outcome.
PanelEffect stabilizationAnalysis(std::shared_ptr<const Asset> asset, std::optional<MediaTimeRange> timeRange);

} // namespace tw::panel_effects
