#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsPickerImportEffects.h"

#include "Common/Utils/MediaImport/MediaImportClient.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PhotoLibraryImport.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/PickedMediaErrors.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsErrorReport.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PreparedPhoto.h"
#include "Platform/Dependencies/ClockKey.h"
#include "UI/Core/ImageRedraw.h"

namespace tw {

namespace pa = ProjectsActions;
using Action = ProjectsReducer::Action;
using ProjectsEffect = Effect<Action>;
using CancelID = ProjectsReducer::CancelID;

namespace {

PickerImportCallbacks sendingCallbacks(const Send<Action>& send, std::stop_token stop, bool isPhoto) {
    return {
        [send, stop, isPhoto](bool isInCloud, std::optional<std::int64_t> size) {
            if (!stop.stop_requested()) send(Action{pa::pickerImportStarted{isInCloud, size, isPhoto}});
        },
        [send, stop](double fraction) {
            if (!stop.stop_requested()) send(Action{pa::pickerImportProgress{fraction}});
        },
    };
}

// A clip that does not play through (no index, cut short) is refused here, at
// its import, with the import's own error: taken as good, it would open to an
// editor that never shows a frame and leave a project with no picture.
VideoState refusingUnreadableClip(VideoState state) {
    const auto* copied = std::get_if<VideoState::Success>(&state.value());
    if (!copied || dependency<MediaImportClient>().loadVideoPreview(copied->url)) return state;
    discardImportedFile(copied->url);
    return VideoState::failure(make_error_code(VideoImportError::unreadableVideo),
                               localizedDescription(VideoImportError::unreadableVideo));
}

// The picked photo at its editing copy's size, made here off the main thread:
// the editor holds no more of it (a 24 MP photo is 384 MB in float) and its
// export reads the imported file again at full size.
ImageImportResult reducedForTheEditor(ImageImportResult result) {
    if (auto* picked = std::get_if<ImageImportResult::success>(&result.value); picked && picked->image)
        picked->image = downscaled(BitmapImage{picked->image, 1.0, ImageOrientation::up, true},
                                   PreparedPhoto::kMaximumSide).pixels;
    return result;
}

} // namespace

ProjectsEffect pickerSelectionEffect(PhotosPickerItem item) {
    return ProjectsEffect::run([item = std::move(item)](Send<Action> send, std::stop_token stop) {
        const bool video = isPickedVideo(dependency<PhotoLibraryImportClient>(), item);
        if (stop.stop_requested()) return;
        if (video) send(Action{pa::handleVideoSelection{item}});
        else send(Action{pa::handleImageSelection{item}});
    });
}

ProjectsEffect imageImportEffect(PhotosPickerItem item) {
    return ProjectsEffect::run([item = std::move(item)](Send<Action> send, std::stop_token stop) {
               auto result = importPickedImage(dependency<PhotoLibraryImportClient>(),
                                               *dependency<ProjectsCrashReporterKey>(), item,
                                               sendingCallbacks(send, stop, /*isPhoto*/ true), stop);
               if (stop.stop_requested()) return discardImportedFile(importedFile(result));
               send(Action{pa::handleImageImportResult{reducedForTheEditor(std::move(result))}});
           })
        .cancellable(CancelID::pickerImport, /*cancelInFlight*/ true);
}

ProjectsEffect videoImportEffect(PhotosPickerItem item, bool isCellular) {
    return ProjectsEffect::run([item = std::move(item), isCellular](Send<Action> send, std::stop_token stop) {
               auto reporter = dependency<ProjectsCrashReporterKey>();
               auto result = importPickedVideo(dependency<PhotoLibraryImportClient>(), *reporter, item, isCellular,
                                               sendingCallbacks(send, stop, /*isPhoto*/ false), stop);
               if (stop.stop_requested()) return discardImportedFile(importedFile(result));
               if (auto* ready = std::get_if<VideoImportResult::videoState>(&result.value))
                   return send(Action{pa::handleVideoImportResult{refusingUnreadableClip(ready->state),
                                                                  ready->appleLogFromOriginal}});
               if (auto* prompt = std::get_if<VideoImportResult::promptOriginalDownload>(&result.value))
                   return send(Action{pa::promptOriginalVideoDownload{prompt->pending}});
               const auto& picker = std::get<VideoImportResult::pickerFallback>(result.value);
               logVideoImportFallback(*reporter, picker.reason, picker.fileSize);
               send(Action{pa::handleVideoImportResult{refusingUnreadableClip(picker.state), std::nullopt}});
           })
        .cancellable(CancelID::pickerImport, /*cancelInFlight*/ true);
}

ProjectsEffect originalVideoDownloadEffect(PendingOriginalVideoImport pending) {
    return ProjectsEffect::run([pending = std::move(pending)](Send<Action> send, std::stop_token stop) {
               auto reporter = dependency<ProjectsCrashReporterKey>();
               const auto progress = [send, stop](double fraction) {
                   if (!stop.stop_requested()) send(Action{pa::originalVideoDownloadProgress{fraction}});
               };
               VideoState state = downloadOriginalVideo(dependency<PhotoLibraryImportClient>(), *reporter,
                                                        pending.assetIdentifier, progress, stop);
               if (stop.stop_requested()) return discardImportedFile(importedFile(state));
               if (std::holds_alternative<VideoState::Failure>(state.value()))
                   logVideoImportFallback(*reporter, fallback_reason::originalDownloadFailed, pending.fileSize);
               send(Action{pa::originalVideoDownloadFinished{refusingUnreadableClip(std::move(state))}});
           })
        .cancellable(CancelID::originalVideoDownload, /*cancelInFlight*/ true);
}

ProjectsEffect pickerVideoVersionEffect(PendingOriginalVideoImport pending) {
    return ProjectsEffect::run([pending = std::move(pending)](Send<Action> send, std::stop_token stop) {
               auto reporter = dependency<ProjectsCrashReporterKey>();
               const auto library = dependency<PhotoLibraryImportClient>();
               logVideoImportFallback(*reporter, fallback_reason::userSelectedPickerVersion, pending.fileSize);
               const auto asset = fetchVideoAsset(library, pending.assetIdentifier);
               VideoState state = importPickerVersion(library, *reporter, pending.item, asset,
                                                      sendingCallbacks(send, stop, /*isPhoto*/ false), stop);
               if (stop.stop_requested()) return discardImportedFile(importedFile(state));
               send(Action{pa::handleVideoImportResult{refusingUnreadableClip(std::move(state)), std::nullopt}});
           })
        .cancellable(CancelID::pickerImport, /*cancelInFlight*/ true);
}

ProjectsEffect pickerImportSlowEffect(bool isICloud) {
    const auto delay = isICloud ? kPickerImportSlowDelayCloud : kPickerImportSlowDelayLocal;
    return ProjectsEffect::run([delay](Send<Action> send, std::stop_token stop) {
               if (!dependency<ClockKey>()->sleep(delay, stop)) return;
               send(Action{pa::pickerImportSlow{}});
           })
        .cancellable(CancelID::pickerImportSlow, /*cancelInFlight*/ true);
}

ProjectsEffect photosPickerClosedEffect() {
    return ProjectsEffect::run([](Send<Action> send, std::stop_token stop) {
        (void)dependency<ClockKey>()->sleep(kPhotosPickerClosedDelay, stop);
        if (!stop.stop_requested()) send(Action{pa::photosPickerClosed{}});
    });
}

} // namespace tw
