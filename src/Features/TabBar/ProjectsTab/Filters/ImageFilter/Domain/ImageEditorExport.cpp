// Leaving the editor, the save-preset prompt and the export hand-off.
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerCore.h"

#include "App/Analytics/Analytics.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageFilterClient.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/ImageReducerEffects.h"
#include "Features/TabBar/ProjectsTab/Filters/ImageFilter/Domain/PhotoSaveAnalytics.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Rendering/Masks/BrushRasterCache.h"

#include <utility>

namespace tw::image_core {

namespace {

// Frees what the editor held on the GPU and in memory: nothing renders for it any more.
void releaseRenderMemory(LutLoader& loader) {
    loader.intensity = 100.0;
    BrushRasterCache::shared().removeAll();
    loader.purgeContext();
}

} // namespace

ImageEffect leaveEditor(State& state) {
    ProjectData project;
    state.modify(State::panelStateKey, [&](PanelReducerState& panel) {
        const ProjectData before = panel.project();
        project = panel.makeUpdatedProject(true);
        // A photo has no trim or stabilisation of its own to hand back.
        project.trim = before.trim;
        project.stabilization = before.stabilization;
        project.type = before.type;
        panel.set(PanelReducerState::projectKey, project);
        panel.currentFilteredPreview.reset();
        panel.set(PanelReducerState::resizedImageKey, nullptr);
        panel.set(PanelReducerState::originalImageKey, nullptr);
        if (panel.lutLoader) releaseRenderMemory(*panel.lutLoader);
    });
    state.set(State::previewImageKey, std::nullopt);
    state.set(State::originalImageKey, std::nullopt);
    return ImageEffect::merge(ImageEffect::send(image_action::projectSaved{std::move(project)}),
                              sendToPanel(PanelActions::onDisappear{}));
}

ImageEffect saveButtonTapped(State& state) {
    if (state.didShowSavePresetPrompt.wrappedValue() || state.exportsStartedCount.wrappedValue() < 2 ||
        !state.panelState().hasEdits())
        return ImageEffect::send(image_action::continueExport{});
    // Stored before the prompt shows: leaving without an answer still counts as shown.
    (void)state.didShowSavePresetPrompt.setWrappedValue(true);
    state.set(State::showsSavePresetPromptKey, true);
    return ImageEffect::none();
}

ImageEffect continueExport(State& state) {
    const auto strip = state.batchStrip();
    if (strip && strip->clips.size() >= 2)
        return ImageEffect::send(image_action::batchExportRequested{std::nullopt, state.panelState().makeUpdatedProject(false)});
    return ImageEffect::send(image_action::exportThisClip{});
}

ImageEffect exportThisClip(State& state) {
    const PanelReducerState& panel = state.panelState();
    Analytics::report(photoSaveTappedEvent(panel), {AnalyticsServiceType::firebase, AnalyticsServiceType::amplitude});
    std::optional<Image> source = photoRenderSource(state.image());
    if (!source) return ImageEffect::none();
    PhotoExportInput input{.loader = panel.lutLoader,
                           .source = std::move(*source),
                           .look = panel.selectedFilter(),
                           .edits = panel.appliedEditCollection(),
                           .baseLog = panel.currentBaseLog(),
                           .curves = panel.curves(),
                           .hsl = panel.hslAdjustments(),
                           .wheels = panel.colorWheels(),
                           .masks = panel.masks(),
                           .crop = panel.crop(),
                           .intensity = panel.selectedFilterIntensity(),
                           .fallback = state.image(),
                           .scale = state.image().scale};
    // The editor holds the photo at the size it draws it; the render reads the file at full size.
    if (!panel.project().type.isVideo()) input.file = panel.project().type.url();
    return photoExportEffect(dependency<ImageFilterClientKey>(), std::move(input), panel.project());
}

} // namespace tw::image_core
