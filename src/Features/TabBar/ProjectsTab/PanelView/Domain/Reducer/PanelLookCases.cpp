// Looks, film effects and rendering requests.
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelLookCases.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCaseHelpers.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelEffectParameters.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelAnalysisEffects.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelRenderEffects.h"
#include "UI/Core/ImageHistogram.h"

#include <algorithm>

namespace tw::panel_cases {

namespace A = PanelActions;

PanelEffect handle(State& state, const A::setDirectory& action) {
    auto image = stillImage(state.resizedImage());
    if (!image) return PanelEffect::none();
    state.set(State::selectedDirectoryKey, action.value);
    const auto& catalogue = state.filtersDataDict();
    const auto list = catalogue.find(action.value);
    state.set(State::filtersDataKey, list != catalogue.end() ? list->second : std::vector<FilterData>{});
    state.set(State::filterPreviewsKey, {});
    return sendCase(A::loadPreviews{state.filtersData(), std::move(*image)});
}

PanelEffect handle(State& state, const A::loadPreviews& action) {
    if (!action.filtersData) return PanelEffect::none();
    if (action.filtersData->empty()) return sendCase(A::filter{});
    state.set(State::filterPreviewsKey, {});
    if (action.sourceImage.isNull() || !action.sourceImage.node().pixels) return PanelEffect::none();
    panel_effects::LookThumbnailsRequest request{
        .looks = *action.filtersData,
        .sourceImage = action.sourceImage,
        .loader = state.lutLoader,
        .baseLog = state.currentBaseLog(),
        .curves = state.curves(),
        .hsl = state.hslAdjustments(),
        .wheels = state.colorWheels(),
        .intensity = state.selectedFilterIntensity(),
    };
    return panel_effects::lookThumbnails(std::move(request)).cancellable(CancelID::previewGeneration, true);
}

PanelEffect handle(State& state, const A::loadedPreview& action) {
    state.modify(State::filterPreviewsKey, [&action](std::vector<FilteredPreview>& previews) {
        std::erase_if(previews, [&action](const FilteredPreview& p) { return p.name == action.filterData.name; });
        previews.push_back(FilteredPreview{action.image, action.filterData.name, action.filterData});
    });
    const bool allIn = state.filterPreviews().size() == state.filtersData().size();
    if (allIn && (!state.project().type.isVideo() || state.isInitialFilterApplied())) return sendCase(A::filter{});
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::selectFilter& action) {
    state.set(State::selectedFilterKey, action.value);
    state.set(State::isInEditModeKey, false);
    state.set(State::shouldSaveAfterFilterKey, true);
    setAppliedPresetId(state, std::nullopt);
    state.commitHistory();
    return sendCase(A::filter{});
}

PanelEffect handle(State& state, const A::selectEffect& action) {
    state.selectEffect(action.value);
    if (const auto option = editOption(action.value); option && EditCollection::entry(*option, state.editCollection()))
        loadEffectParameters(state, *option);
    state.set(State::shouldSaveAfterFilterKey, true);
    state.commitHistory();
    return sendCase(A::filter{});
}

PanelEffect handle(State& state, const A::setBlurMode& action) {
    const auto motion = state.motionEditEntry();
    if (!motion || motion->blurMode == action.value) return PanelEffect::none();
    state.setBlurMode(action.value);
    state.set(State::shouldSaveAfterFilterKey, true);
    state.commitHistory();
    return sendCase(A::filter{});
}

PanelEffect handle(State& state, const A::setBlurRadius& action) {
    if (!state.motionEditEntry()) return PanelEffect::none();
    state.setBlurRadius(action.value);
    return panel_effects::renderRequest().cancellable(CancelID::effectsFilter, true);
}

PanelEffect handle(State& state, const A::setBlurCenter& action) {
    if (!state.motionEditEntry()) return PanelEffect::none();
    state.setBlurCenter(action.x, action.y);
    return panel_effects::renderRequest().cancellable(CancelID::effectsFilter, true);
}

PanelEffect handle(State& state, const A::sliderFilterIntensityChanged& action) {
    logPanelLine(std::string("sliderFilterIntensityChanged(editing: ") + (action.editing ? "true" : "false") + ")");
    if (!action.editing) state.commitHistory();
    state.set(State::isSliderEditingKey, action.editing);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::filter&) {
    if (state.project().type.isVideo()) return sendCase(A::filterVideo{});
    return sendCase(A::filterImage{});
}

PanelEffect handle(State& state, const A::filterImage&) {
    if (!state.originalImage()) {
        logPanelLine("no original image");
        return PanelEffect::none();
    }
    panel_effects::PhotoRenderRequest request = panel_effects::photoRenderRequest(state);
    request.generation = ++state.requestedRenderGeneration;
    return panel_effects::photoRender(std::move(request));
}

PanelEffect handle(State& state, const A::filterVideo&) {
    if (!state.item()) return PanelEffect::none();
    return panel_effects::videoRender(state).cancellable(CancelID::previewGeneration, true);
}

PanelEffect handle(State& state, const A::previewImageUpdated& action) {
    if (state.isSupersededRender(action.generation)) return PanelEffect::none();
    state.shownRenderGeneration = std::max(state.shownRenderGeneration, action.generation);
    state.currentFilteredPreview = action.image;
    if (state.isEditingColorCurves())
        if (auto measured = histogram(action.image, state.lutLoader->sharedContext()))
            state.set(State::colorHistogramKey, std::move(measured));
    if (state.shouldSaveAfterFilter()) state.set(State::shouldSaveAfterFilterKey, false);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::projectVideoPreviewUpdated& action) {
    state.modify(State::projectKey, [&action](ProjectData& project) { project.previewImage = action.value; });
    return panel_effects::saveHandOver(state.project());
}

PanelEffect handle(State& state, const A::addFilter&) {
    state.set(State::shouldImportingFileKey, true);
    return PanelEffect::none();
}

} // namespace tw::panel_cases
