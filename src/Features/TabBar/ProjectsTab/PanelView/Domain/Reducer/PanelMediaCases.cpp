#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMediaCases.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelAnalysisEffects.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCaseHelpers.h"
#include "Platform/Media/ImageGenerator.h"

#include <algorithm>

namespace tw::panel_cases {

namespace A = PanelActions;

namespace {

// The notice that log footage is converted shows once per panel.
void applyLogNoticeRule(State& state) {
    if (state.currentBaseLog() == CurrentBaseLog::regular || state.hasShownLogConversionNotice()) return;
    state.set(State::showsLogConversionNoticeKey, true);
    state.set(State::hasShownLogConversionNoticeKey, true);
}

} // namespace

void setSourceConversion(State& state, CurrentBaseLog log) {
    const double intensity = log == CurrentBaseLog::regular ? 0.0 : 100.0;
    const auto& edits = state.editCollection();
    const auto source = std::find_if(edits.begin(), edits.end(), [](const auto& e) { return e.option == EditOption::source; });
    if (source == edits.end() || source->intensity == intensity) return;
    state.modify(State::editCollectionKey, [intensity](std::vector<EditCollection>& list) {
        std::find_if(list.begin(), list.end(), [](const auto& e) { return e.option == EditOption::source; })->intensity =
            intensity;
    });
}

PanelEffect handle(State& state, const A::onAppear&) {
    const ProjectData project = state.project();
    const SharedImage resized = state.resizedImage();
    const SharedImage original = state.originalImage();
    if (!project.type.isVideo()) return panel_effects::panelOpening(project, original, resized);
    if (project.hasStills())
        return PanelEffect::merge(sendCase(A::filter{}), panel_effects::panelOpening(project, original, resized));
    applyLogNoticeRule(state);
    return panel_effects::panelOpening(project, original, resized);
}

PanelEffect handle(State& state, const A::onDisappear&) {
    state.set(State::filterPreviewsKey, {});
    state.set(State::resizedImageKey, nullptr);
    state.set(State::originalImageKey, nullptr);
    state.currentFilteredPreview.reset();
    state.set(State::filtersDataKey, {});
    state.set(State::filtersDataDictKey, {});
    state.set(State::selectedFilterKey, std::nullopt);
    if (state.project().originalImage || state.project().resizedImage)
        state.modify(State::projectKey, [](ProjectData& project) {
            project.originalImage = nullptr;
            project.resizedImage = nullptr;
        });
    // The stabilisation analysis and the curve, histogram and wheel renders keep running.
    return PanelEffect::merge(PanelEffect::cancel(CancelID::filterIntensity), PanelEffect::cancel(CancelID::effectsFilter),
                              PanelEffect::cancel(CancelID::baseLogFilter), PanelEffect::cancel(CancelID::selectFilter),
                              PanelEffect::cancel(CancelID::previewGeneration), PanelEffect::cancel(CancelID::masks),
                              PanelEffect::cancel(CancelID::crop), PanelEffect::cancel(CancelID::trimPoster));
}

PanelEffect handle(State& state, const A::assetTracksLoaded&) {
    state.set(State::isTracksLoadedKey, true);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::detectLOGVideo&) {
    if (!state.asset()) return PanelEffect::none();
    return panel_effects::logDetection(state.asset());
}

PanelEffect handle(State& state, const A::logVideoDetected& action) {
    const CurrentBaseLog previous = state.currentBaseLog();
    state.set(State::currentBaseLogKey, action.value);
    if (state.project().baseLog != action.value)
        state.modify(State::projectKey, [&action](ProjectData& project) { project.baseLog = action.value; });
    state.set(State::originalCompositionKey, nullptr);
    setSourceConversion(state, action.value);
    // The detected profile is the baseline, not an edit to undo.
    state.committedSnapshot = state.currentSnapshot();
    if (action.value != previous) {
        applyLogNoticeRule(state);
        if (state.originalImage()) {
            state.set(State::filterPreviewsKey, {});
            return PanelEffect::merge(PanelEffect::cancel(CancelID::previewGeneration), sendCase(A::save{}),
                                      sendCase(A::filter{}));
        }
    }
    return sendCase(A::save{});
}

PanelEffect handle(State& state, const A::createOriginalImage&) {
    if (!state.asset()) return PanelEffect::none();
    // Asked for only when the stored stills could not be read: a file still
    // named is missing or damaged, and the frame made now takes its place.
    if (state.project().unreadOriginal || state.project().unreadResized)
        state.modify(State::projectKey, [](ProjectData& project) {
            project.unreadOriginal.reset();
            project.unreadResized.reset();
        });
    // Upright, as the clip is shown: the looks' thumbnails, the grid preview and saved stills come from it.
    auto generator = std::make_shared<ImageGenerator>(*state.asset());
    generator->appliesPreferredTrackTransform = true;
    if (!state.trim()) return panel_effects::firstStill(std::move(generator), MediaTime::zero);
    // A trimmed clip's still is the trim's first frame, as a new trim's poster
    // is: that frame exactly, not the keyframe before it.
    generator->requestedTimeToleranceBefore = MediaTime::zero;
    generator->requestedTimeToleranceAfter = MediaTime::zero;
    return panel_effects::firstStill(std::move(generator), state.trim()->start);
}

PanelEffect handle(State& state, const A::imagesCreated& action) {
    const ProjectData& project = state.project();
    // Stills read from their stored files stay stored: the project keeps the
    // files, and a save leaves them as they are instead of encoding them again.
    if (!project.originalImage && !project.resizedImage && !project.hasStills())
        state.modify(State::projectKey, [&action](ProjectData& p) {
            p.originalImage = action.originalImage;
            p.resizedImage = action.resizedImage;
        });
    state.set(State::resizedImageKey, action.resizedImage);
    state.set(State::originalImageKey, action.originalImage);
    if (SharedImage original = state.originalImage(); !state.project().previewImage && original)
        state.modify(State::projectKey, [&original](ProjectData& p) { p.previewImage = original; });
    auto image = stillImage(action.originalImage);
    if (!image) return PanelEffect::none();
    return sendCase(A::loadPreviews{state.filtersData(), std::move(*image)});
}

PanelEffect handle(State& state, const A::originalCompositionBuilt& action) {
    state.set(State::originalCompositionKey, action.value);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::playerShouldPlay&) {
    state.set(State::isInitialFilterAppliedKey, false);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::logConversionNoticeShown&) {
    state.set(State::showsLogConversionNoticeKey, false);
    return PanelEffect::none();
}

PanelEffect handle(State& state, const A::stabilizationTrimNoticeShown&) {
    state.set(State::showsStabilizationTrimNoticeKey, false);
    return PanelEffect::none();
}

} // namespace tw::panel_cases
