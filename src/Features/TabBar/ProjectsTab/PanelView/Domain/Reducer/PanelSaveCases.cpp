#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelSaveCases.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelAnalysisEffects.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCaseHelpers.h"

namespace tw::panel_cases {

namespace {

// The rendered preview as a still; none when there is none or it fails to render.
SharedImage renderedPreview(const State& state) {
    if (!state.currentFilteredPreview) return nullptr;
    try {
        return std::make_shared<const PixelBuffer>(state.lutLoader->sharedContext()->render(*state.currentFilteredPreview));
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

PanelEffect handle(State& state, const PanelActions::save&) {
    logPanelLine(".save received");
    ProjectData updated = state.makeUpdatedProject(false);
    if (!state.isVideo() && state.cropNeedsRender()) {
        // The crop render saves again once the preview shows the crop.
        state.set(State::isCropThumbnailPendingKey, true);
    } else if (!state.currentFilteredPreview) {
        logPanelLine("No filteredPreview available");
    } else if (SharedImage preview = renderedPreview(state)) {
        updated.previewImage = std::move(preview);
        logPanelLine("Preview image updated");
    }
    // A preview that fails to render keeps the previous one: an older picture beats none.
    state.set(State::projectKey, updated);
    return panel_effects::saveHandOver(std::move(updated));
}

} // namespace tw::panel_cases
