#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPickerCases.h"

#include "Features/TabBar/ProjectsTab/Projects/Domain/ImportFailureReason.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPickerImportEffects.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/UUIDGenerator.h"
#include "Rendering/EditOption.h"

#include <algorithm>

namespace tw::projects_cases {

namespace {

using Effect_ = Effect<Action>;
using CancelID = ProjectsReducer::CancelID;

Effect_ pickerSelectionChanged(State& state) {
    const auto picked = state.pickerSelection();
    if (picked.size() >= 2) {
        state.set(State::pickerSelectionKey, {});
        return Effect_::send(Action{pa::importPickedItems{picked, std::nullopt}});
    }
    if (picked.size() == 1) {
        state.set(State::isLoadingKey, true);
        return Effect_::send(Action{pa::handlePickerSelection{picked.front()}});
    }
    return Effect_::none();
}

Effect_ addClipsSelectionChanged(State& state) {
    const auto picked = state.addClipsSelection();
    const auto group = state.addClipsGroupID();
    if (picked.empty() || !group) return Effect_::none();
    state.set(State::addClipsSelectionKey, {});
    state.set(State::addClipsGroupIDKey, std::nullopt);
    return Effect_::send(Action{pa::importPickedItems{picked, group}});
}

ProjectData newProject(ProjectType type) { return ProjectData::make(std::move(type), dependency<UUIDKey>()(), dependency<DateKey>()()); }

Effect_ importFailed(State& state, bool isPhoto, std::optional<std::error_code> error) {
    state.set(State::pickerImportStatusKey, std::nullopt);
    state.set(State::projectToMediaChangeKey, std::nullopt);
    state.set(State::importFailureMessageKey, importFailureMessageKey(isPhoto, error));
    return Effect_::send(Action{pa::loadingFinished{}});
}

} // namespace

ProjectData importedVideoProject(const std::filesystem::path& url, std::optional<CurrentBaseLog> logFromOriginal) {
    ProjectData project = newProject(ProjectType::video(url));
    if (!logFromOriginal) return project;
    project.baseLog = *logFromOriginal;
    auto source = std::ranges::find(project.editCollection, EditOption::source, &EditCollection::option);
    if (source != project.editCollection.end()) source->intensity = 100.0;
    return project;
}

Effect_ handle(State& state, const pa::binding& binding) {
    if (binding.is(State::pickerSelectionKey)) return pickerSelectionChanged(state);
    if (binding.is(State::isPresentedPhotosPickerKey)) {
        if (state.isPresentedPhotosPicker() || !state.projectToMediaChange()) return Effect_::none();
        return photosPickerClosedEffect();
    }
    if (binding.is(State::addClipsSelectionKey)) return addClipsSelectionChanged(state);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::photosTapped& tapped) {
    state.set(State::isPickingBatchKey, tapped.isBatch);
    return Effect_::send(Action{pa::addProjectTapped{}});
}

Effect_ handle(State& state, const pa::showGalleryPicker&) {
    state.set(State::pickerSelectionKey, {});
    state.set(State::isPresentedPhotosPickerKey, true);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::photosPickerClosed&) {
    // The picker closing while something was picked or is importing is not an abandonment.
    if (state.isPresentedPhotosPicker() || !state.pickerSelection().empty() || state.isLoading())
        return Effect_::none();
    state.set(State::projectToMediaChangeKey, std::nullopt);
    return Effect_::none();
}

Effect_ handle(State&, const pa::handlePickerSelection& picked) { return pickerSelectionEffect(picked.value); }

Effect_ handle(State&, const pa::handleImageSelection& picked) { return imageImportEffect(picked.value); }

Effect_ handle(State&, const pa::handleVideoSelection& picked) {
    const bool isCellular = dependency<NetworkMonitorClientKey>().isExpensive();
    return videoImportEffect(picked.value, isCellular);
}

Effect_ handle(State& state, const pa::pickerImportStarted& started) {
    const bool showsDetail = state.pickerImportStatus() && state.pickerImportStatus()->showsDetail;
    PickerImportStatus status;
    status.isICloud = started.isICloud;
    if (started.fileSize && *started.fileSize > 0) status.fileSize = started.fileSize;
    status.isPhoto = started.isPhoto;
    status.showsDetail = showsDetail;
    state.set(State::pickerImportStatusKey, status);
    if (showsDetail) return Effect_::none();
    return pickerImportSlowEffect(started.isICloud);
}

Effect_ handle(State& state, const pa::pickerImportProgress& progress) {
    if (!(progress.value > 0) || !state.pickerImportStatus()) return Effect_::none();
    state.modify(State::pickerImportStatusKey, [&](std::optional<PickerImportStatus>& status) {
        status->progress = std::max(status->progress.value_or(0), std::min(progress.value, 1.0));
    });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::pickerImportSlow&) {
    if (!state.pickerImportStatus()) return Effect_::none();
    state.modify(State::pickerImportStatusKey, [](std::optional<PickerImportStatus>& status) { status->showsDetail = true; });
    return Effect_::none();
}

Effect_ handle(State& state, const pa::cancelPickerImportTapped&) {
    state.set(State::isLoadingKey, false);
    state.set(State::pickerImportStatusKey, std::nullopt);
    state.set(State::pickerSelectionKey, {});
    state.set(State::projectToMediaChangeKey, std::nullopt);
    return Effect_::merge(Effect_::cancel(CancelID::pickerImport), Effect_::cancel(CancelID::pickerImportSlow));
}

Effect_ handle(State& state, const pa::handleImageImportResult& result) {
    if (const auto* success = std::get_if<ImageImportResult::success>(&result.value.value))
        return Effect_::send(Action{pa::navigateToImageFilter{BitmapImage{success->image}, newProject(ProjectType::image(success->url))}});
    const auto& failure = std::get<ImageImportResult::failure>(result.value.value);
    return importFailed(state, /*isPhoto*/ true, failure.error);
}

Effect_ handle(State& state, const pa::handleVideoImportResult& result) {
    state.set(State::originalVideoDownloadKey, std::nullopt);
    if (const auto* success = std::get_if<VideoState::Success>(&result.value.value())) {
        const auto& url = success->url;
        ProjectData project = importedVideoProject(url, result.appleLogFromOriginal);
        return Effect_::send(Action{pa::navigateToVideoFilter{url, std::move(project)}});
    }
    std::optional<std::error_code> error;
    if (const auto* failure = std::get_if<VideoState::Failure>(&result.value.value())) error = failure->error;
    return importFailed(state, /*isPhoto*/ false, error);
}

Effect_ handle(State& state, const pa::promptOriginalVideoDownload& prompt) {
    state.set(State::isLoadingKey, false);
    state.set(State::pickerImportStatusKey, std::nullopt);
    state.set(State::pendingOriginalVideoImportKey, prompt.value);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::downloadOriginalVideoTapped&) {
    auto pending = state.pendingOriginalVideoImport();
    if (!pending) return Effect_::none();
    state.set(State::pendingOriginalVideoImportKey, std::nullopt);
    state.set(State::isLoadingKey, true);
    state.set(State::originalVideoDownloadKey, OriginalVideoDownloadState{0, pending->fileSize});
    return originalVideoDownloadEffect(std::move(*pending));
}

Effect_ handle(State& state, const pa::usePickerVideoTapped&) {
    auto pending = state.pendingOriginalVideoImport();
    if (!pending) return Effect_::none();
    state.set(State::pendingOriginalVideoImportKey, std::nullopt);
    state.set(State::isLoadingKey, true);
    return pickerVideoVersionEffect(std::move(*pending));
}

Effect_ handle(State& state, const pa::dismissOriginalVideoPrompt&) {
    if (!state.pendingOriginalVideoImport()) return Effect_::none();
    state.set(State::pendingOriginalVideoImportKey, std::nullopt);
    state.set(State::pickerSelectionKey, {});
    state.set(State::isLoadingKey, false);
    state.set(State::projectToMediaChangeKey, std::nullopt);
    return Effect_::none();
}

Effect_ handle(State& state, const pa::originalVideoDownloadProgress& progress) {
    if (!state.originalVideoDownload()) return Effect_::none();
    state.modify(State::originalVideoDownloadKey,
                 [&](std::optional<OriginalVideoDownloadState>& download) { download->progress = progress.value; });
    return Effect_::none();
}

Effect_ handle(State&, const pa::originalVideoDownloadFinished& finished) {
    return Effect_::send(Action{pa::handleVideoImportResult{finished.value, std::nullopt}});
}

Effect_ handle(State& state, const pa::cancelOriginalVideoDownloadTapped&) {
    state.set(State::isLoadingKey, false);
    state.set(State::originalVideoDownloadKey, std::nullopt);
    state.set(State::pickerSelectionKey, {});
    state.set(State::projectToMediaChangeKey, std::nullopt);
    return Effect_::cancel(CancelID::originalVideoDownload);
}

Effect_ handle(State& state, const pa::dismissImportFailure&) {
    state.set(State::importFailureMessageKey, std::nullopt);
    return Effect_::none();
}

} // namespace tw::projects_cases
