#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoEditorClient.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerCases.h"
#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoSaveTappedRecord.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionPreferences.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelAnalysisEffects.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMediaClient.h"
#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/Core/ImageRedraw.h"
#include "Video/ExportEncoderProbe.h"
#include "Video/ExportOptions/VideoQualityFitting.h"

#include <algorithm>

namespace tw::video_cases {

namespace {

namespace pa = PanelActions;
namespace eo = export_option_action;

void stopPlayback(State& state) {
    state.filteredPlayer()->pause();
    state.pauseDisplayLink();
    state.set(State::shouldPlayKey, false);
}

void closeExportOptions(State& state) {
    state.modify(State::exportOptionsKey, [](State::ExportOptions& sheet) { sheet.dismiss(); });
}

// The clip's qualities narrowed to what the cropped output allows.
std::vector<VideoQuality> exportQualities(const State& state) {
    const auto& available = state.availableQualities();
    const auto& panel = state.panelState();
    const Size2D media = panel.mediaSize();
    if (!(media.width > 0 && media.height > 0)) return available;
    const auto out = panel.crop().outputSize(media);
    auto forSize = dependency<VideoEditorClientKey>().qualitiesForSize(VideoSize{out.width, out.height});
    if (!available.empty())
        std::erase_if(forSize, [&](VideoQuality q) { return std::ranges::find(available, q) == available.end(); });
    return forSize.empty() ? available : forSize;
}

// The export screen only shows its picture, at most 380 points high (a 16:9
// one is under 1360 pixels wide at twice the pixels a point): the clip's own
// still at 4K is 133 MB of floats, and a graded one is a copy of its own, held
// for as long as the export runs beside the editor's.
constexpr double kExportPictureSide = 1440;

ExportVideoInputs exportInputs(const State& state, const ProjectData& project, const va::save& save) {
    const auto& panel = state.panelState();
    ExportVideoInputs inputs;
    // A clip opened from the list holds no preview of its own until the editor
    // renders one; its stored preview stands in, read now.
    if (SharedImage preview = listPreview(project))
        inputs.videoPreviewImage = downscaled(BitmapImage{std::move(preview)}, kExportPictureSide);
    inputs.videoURL = state.url();
    inputs.selectedFilter = panel.selectedFilter();
    inputs.baseLog = panel.project().baseLog;
    inputs.videoQuality = save.quality;
    inputs.proSettings = save.proSettings;
    inputs.editCollection = panel.project().editCollection;
    inputs.filterIntensity = panel.project().filterIntensity;
    inputs.colorCurves = panel.curves();
    inputs.hslAdjustments = panel.hslAdjustments();
    inputs.colorWheels = panel.colorWheels();
    inputs.masks = panel.masks();
    inputs.crop = panel.crop();
    inputs.trim = panel.trim();
    inputs.stabilization = panel.stabilization();
    return inputs;
}

// The export screen covers the editor until the movie is written, and the
// editor's stills are of no use meanwhile: a 4K clip's first still is 133 MB
// of floats and its look thumbnails some 50 MB more, all held through the
// encoder's peak. The export has the project as saved and its own picture;
// the panel makes the stills and thumbnails again when the editor returns.
void releaseStillsForExport(State& state) {
    state.modify(State::panelStateKey, [](PanelReducerState& p) {
        const SharedImage still = p.originalImage();
        p.set(PanelReducerState::originalImageKey, nullptr);
        p.set(PanelReducerState::resizedImageKey, nullptr);
        p.set(PanelReducerState::filterPreviewsKey, {});
        p.currentFilteredPreview.reset();
        const ProjectData& project = p.project();
        const bool previewIsStill = still && project.previewImage == still;
        if (project.originalImage || project.resizedImage || previewIsStill)
            p.modify(PanelReducerState::projectKey, [previewIsStill](ProjectData& held) {
                held.originalImage = nullptr;
                held.resizedImage = nullptr;
                // The still stood in for a missing preview; it does so again when made anew.
                if (previewIsStill) held.previewImage = nullptr;
            });
    });
    state.stillsReleasedForExport = true;
}

} // namespace

void restoreStillsReleasedForExport(State& state) {
    if (!state.stillsReleasedForExport || state.panelState().originalImage() || !state.asset()) return;
    ImageGenerator generator(*state.asset());
    generator.appliesPreferredTrackTransform = true;
    // A trimmed clip's still is the trim's first frame exactly, as the one the export took was.
    const auto& trim = state.panelState().trim();
    if (trim) {
        generator.requestedTimeToleranceBefore = MediaTime::zero;
        generator.requestedTimeToleranceAfter = MediaTime::zero;
    }
    auto image = dependency<PanelMediaClientKey>().copyImage(generator, trim ? trim->start : MediaTime::zero);
    if (!image || !*image) return;
    const SharedImage still = *image;
    const SharedImage resized = panel_effects::fittedThumbnail(still);
    state.modify(State::panelStateKey, [&](PanelReducerState& p) {
        p.set(PanelReducerState::originalImageKey, still);
        p.set(PanelReducerState::resizedImageKey, resized);
        const ProjectData& held = p.project();
        // Stored stills are the project's still; only a clip without them takes the new ones.
        if (held.originalImage || held.resizedImage || held.hasStills()) return;
        p.modify(PanelReducerState::projectKey, [&](ProjectData& project) {
            project.originalImage = still;
            project.resizedImage = resized;
            if (!project.previewImage) project.previewImage = still;
        });
    });
}

VideoEffect handle(State& state, const va::saveButtonTapped&) {
    const bool due = !state.didShowSavePresetPrompt.wrappedValue() && state.exportsStartedCount.wrappedValue() >= 2 &&
                     state.panelState().hasEdits();
    if (!due) return sendNow(va::continueExport{});
    // Stored before the offer shows: leaving with it on screen still counts as shown.
    (void)state.didShowSavePresetPrompt.setWrappedValue(true);
    state.set(State::showsSavePresetPromptKey, true);
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::savePresetPromptAccepted&) {
    state.set(State::showsSavePresetPromptKey, false);
    state.set(State::exportsAfterPresetSheetKey, true);
    return sendPanel(pa::savePresetButtonTapped{});
}

VideoEffect handle(State& state, const va::savePresetPromptDeclined&) {
    state.set(State::showsSavePresetPromptKey, false);
    return sendNow(va::continueExport{});
}

VideoEffect presetSheetEnded(State& state) {
    if (!state.exportsAfterPresetSheet()) return VideoEffect::none();
    state.set(State::exportsAfterPresetSheetKey, false);
    return sendNow(va::continueExport{});
}

// A batch of two or more clips is exported as a batch, by the projects feature.
VideoEffect handle(State& state, const va::continueExport&) {
    const auto strip = state.batchStrip();
    if (!strip || strip->clips.size() < 2) return sendNow(va::exportThisClip{});
    stopPlayback(state);
    return sendNow(va::batchExportRequested{std::nullopt, state.panelState().makeUpdatedProject(false)});
}

VideoEffect handle(State& state, const va::exportThisClip&) {
    // Another press of the editor's Export while the card is up (the bar
    // beside the card stays within reach) leaves the card's options as they
    // are: fresh ones in their place would wait for an estimate the open card
    // never asks for again.
    if (state.exportOptions().isPresented()) return VideoEffect::none();
    state.filteredPlayer()->pause();
    state.pauseDisplayLink();
    const auto qualities = exportQualities(state);
    ExportOptionInputs inputs{.capabilities = ExportEncoderProbe::shared().cached(),
                              .sizes = ExportEncoderProbe::shared().sizeRules(),
                              .asset = state.asset() ? std::optional<Asset>(*state.asset()) : std::nullopt,
                              .crop = state.panelState().crop(),
                              .trim = state.panelState().trim(),
                              .availableResolutions = qualities};
    ExportOptionState sheet(std::move(inputs), *state.defaults);
    state.set(State::exportOptionsKey, State::ExportOptions(std::move(sheet)));
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::exportOptions& options) {
    const auto* presented = std::get_if<Presented<ExportOptionAction>>(&options.action);
    if (!presented) return VideoEffect::none();
    if (is<eo::dismiss>(presented->action)) {
        closeExportOptions(state);
        return VideoEffect::none();
    }
    if (!is<eo::exportTapped>(presented->action) || !state.exportOptions().isPresented()) return VideoEffect::none();
    const ExportOptionState& sheet = *state.exportOptions();
    va::save save{sheet.selectedQuality(), std::nullopt};
    if (sheet.tab() == ExportOptionsTab::pro && sheet.allowsPro()) {
        const auto& pro = sheet.availableResolutionsPro();
        save = {pro.empty() ? VideoQuality::p1080 : pro.back(), sheet.settings()};
    }
    closeExportOptions(state);
    return sendNow(save);
}

VideoEffect handle(State& state, const va::save& save) {
    state.set(State::exportButtonTappedKey, true);
    closeExportOptions(state);
    const auto client = dependency<VideoEditorClientKey>();
    client.reportSaveTapped(makeVideoSaveTappedEvent(state.panelState(), save.proSettings.has_value()));
    state.filteredPlayer()->pause();
    state.set(State::shouldPlayKey, false);
    ProjectData project = state.panelState().project();
    project.previewImage = state.panelState().projectPreviewImage();
    va::navigateToExport handOff{exportInputs(state, project, save), state.asset(), state.makeItem().first};
    return VideoEffect::run([client, project, handOff](Send<Action> send, std::stop_token stop) {
        send(va::projectSaved{project});
        const bool allowed = client.requestAddAuthorization();
        if (stop.stop_requested()) return;
        if (allowed) send(handOff);
        else send(va::showError{FilterError::raw(localized("error.generic.title"), localized("error.generic.message"))});
    });
}

VideoEffect handle(State& state, const va::navigateToExport&) {
    (void)state.exportsStartedCount.setWrappedValue(state.exportsStartedCount.wrappedValue() + 1);
    state.set(State::exportButtonTappedKey, false);
    closeExportOptions(state);
    state.filteredPlayer()->pause();
    state.filteredPlayer()->replaceCurrentItem(nullptr);
    state.releaseRenderResources();
    releaseStillsForExport(state);
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::popToBack&) {
    state.filteredPlayer()->pause();
    closeExportOptions(state);
    restoreStillsReleasedForExport(state);
    const auto& panel = state.panelState();
    ProjectData project = panel.savedProjectTakenNow();
    project.previewImage = panel.projectPreviewImage();
    project.curves = panel.curves();
    project.hslAdjustments = panel.hslAdjustments();
    project.colorWheels = panel.colorWheels();
    project.masks = panel.masks();
    project.crop = panel.crop();
    project.trim = panel.trim();
    project.stabilization = panel.stabilization();
    return sendNow(va::projectSaved{std::move(project)});
}

VideoEffect handle(State& state, const va::showError& error) {
    state.set(State::alertKey, State::Alert(VideoAlert{error.value.title(), error.value.text(),
                                                       localized("video.button.ok")}));
    return VideoEffect::none();
}

VideoEffect handle(State& state, const va::batchExportSelectedTapped& selected) {
    stopPlayback(state);
    return sendNow(va::batchExportRequested{selected.value, state.panelState().makeUpdatedProject(false)});
}

VideoEffect handle(State& state, const va::batchExportRequested&) {
    (void)state.exportsStartedCount.setWrappedValue(state.exportsStartedCount.wrappedValue() + 1);
    return VideoEffect::none();
}

} // namespace tw::video_cases
