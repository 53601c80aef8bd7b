#include "Features/TabBar/ProjectsTab/Projects/Domain/ProjectsNavigationEffects.h"

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PreparedPhoto.h"
#include "Features/TabBar/ProjectsTab/Projects/Domain/UnreadableFileNotices.h"
#include "Platform/Dependencies/ClockKey.h"
#include "UI/Core/ImageRedraw.h"

namespace tw {

namespace {

namespace pa = ProjectsActions;
using Action = ProjectsReducer::Action;
using Effect_ = Effect<Action>;

Action toTopEditor(const ProjectsReducer::State& state, ProjectsPath::Action action) {
    return Action{pa::path{StackElementAction<ProjectsPath::Action>{state.path().ids().back(), std::move(action)}}};
}

// The photo at the size the editor draws it: a 24 MP photo is 384 MB in float,
// which the editor would only hold for the export, and the export reads the
// file again at full size. Read off the main thread, so the editor's making
// finds it at its size.
std::optional<BitmapImage> readStill(const std::filesystem::path& url) {
    auto copy = readEditingCopy(url);
    if (!copy) return std::nullopt;
    return std::move(copy->image);
}

// The closing sequence shared by both routines; `then` runs after the editor was asked to close.
template <class Then>
Effect_ closingSequence(Action close, std::optional<Action> dismiss, Then then) {
    return Effect_::run([close = std::move(close), dismiss = std::move(dismiss), then](Send<Action> send,
                                                                                       std::stop_token stop) {
        const auto clock = dependency<ClockKey>();
        if (dismiss) {
            send(*dismiss);
            // An interrupted wait still lets the close go out; a cancelled send is dropped anyway.
            (void)clock->sleep(kExportOptionsCloseDelay, stop);
        }
        send(close);
        then(send, stop, *clock);
    });
}

} // namespace

Effect_ loadingFinishedAfter(std::chrono::milliseconds delay) {
    return Effect_::run([delay](Send<Action> send, std::stop_token stop) {
        (void)dependency<ClockKey>()->sleep(delay, stop);
        send(Action{pa::loadingFinished{}});
    });
}

Effect_ loadStillEffect(ProjectData project) {
    return Effect_::run([project = std::move(project)](Send<Action> send, std::stop_token) {
        if (auto image = readStill(project.type.url())) {
            send(Action{pa::navigateToImageFilter{std::move(*image), project}});
            return;
        }
        // Without an editor to open, the click would otherwise end in nothing
        // at all; the files are left as they are for the person to deal with.
        send(Action{pa::batchNoticeShown{unreadablePhotoNotice()}});
        send(Action{pa::loadingFinished{}});
    });
}

Effect_ saveOpenedProjectEffect(ProjectData project, bool isNew, std::optional<BitmapImage> image) {
    return Effect_::run([project = std::move(project), isNew, image = std::move(image)](Send<Action> send,
                                                                                        std::stop_token stop) mutable {
        if (isNew) {
            if (image) project.previewImage = downscaled(*image, kOpenedPhotoPreviewSide).pixels;
            send(Action{pa::saveProject{project}});
        }
        (void)dependency<ClockKey>()->sleep(kLoadingFinishedAfterOpen, stop);
        send(Action{pa::loadingFinished{}});
    });
}

Effect_ importBannerTimerEffect() {
    return Effect_::run([](Send<Action> send, std::stop_token stop) {
               if (!dependency<ClockKey>()->sleep(kImportBannerLifetime, stop)) return;
               send(Action{pa::importBannerDismissed{}});
           })
        .cancellable(ProjectsReducer::CancelID::importBanner, /*cancelInFlight*/ true);
}

std::optional<Action> popEditorAction(const ProjectsReducer::State& state) {
    if (state.path().empty()) return std::nullopt;
    if (std::holds_alternative<ProjectsPath::imageFilterState>(state.path().back()))
        return toTopEditor(state, ProjectsPath::imageFilterAction{image_action::popToBack{}});
    return toTopEditor(state, ProjectsPath::videoFilterAction{video_action::popToBack{}});
}

std::optional<Action> dismissExportOptionsAction(const ProjectsReducer::State& state) {
    if (state.path().empty()) return std::nullopt;
    const auto* video = std::get_if<ProjectsPath::videoFilterState>(&state.path().back());
    if (!video || !video->state.exportOptions().isPresented()) return std::nullopt;
    return toTopEditor(state, ProjectsPath::videoFilterAction{video_action::exportOptions{Dismiss{}}});
}

Effect_ closeOpenEditor(const ProjectsReducer::State& state) {
    auto close = popEditorAction(state);
    if (!close) return Effect_::none();
    return closingSequence(std::move(*close), dismissExportOptionsAction(state),
                           [](const Send<Action>&, std::stop_token, Clock&) {});
}

Effect_ openProjectClosingEditor(ProjectData project, const ProjectsReducer::State& state) {
    auto close = popEditorAction(state);
    if (!close) return Effect_::send(Action{pa::projectSelected{std::move(project)}});
    return closingSequence(std::move(*close), dismissExportOptionsAction(state),
                           [project = std::move(project)](const Send<Action>& send, std::stop_token stop, Clock& clock) {
                               if (!clock.sleep(kEditorCloseDelay, stop)) return;
                               send(Action{pa::projectSelected{project}});
                           });
}

} // namespace tw
