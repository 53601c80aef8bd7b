#include "Features/TabBar/ProjectsTab/Export/Domain/ExportReducer.h"

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportClient.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportEffects.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportSystemClient.h"
#include "Platform/Architecture/BindingReducer.h"
#include "Platform/Architecture/CasePath.h"
#include "Platform/Architecture/Presentation.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/Logger.h"
#include "Rendering/Masks/BrushRasterCache.h"
#include "UI/Core/HapticsClient.h"

#include <charconv>
#include <system_error>

namespace tw {

namespace {

namespace act = export_action;
using FlowEffect = Effect<ExportAction>;
using State = ExportState;

enum class CancelID { exportVideo };

void releaseRenderResources(const State& state) {
    state.lutLoader->intensity = 100.0;
    BrushRasterCache::shared().removeAll();
    state.lutLoader->purgeContext();
}

void deleteWrittenVideo(State& state) {
    if (!state.exporterVideoURL()) return;
    std::error_code ignored;
    std::filesystem::remove(*state.exporterVideoURL(), ignored);
    state.set(State::exporterVideoURLKey, std::nullopt);
}

// Seconds since 1970 with their fraction, as the movie's name carries them.
std::string secondsText(double seconds) {
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, seconds, std::chars_format::fixed).ptr;
    std::string text(digits, end);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::filesystem::path exportFileURL(const ExportClient& client) {
    const double now = dependency<DateKey>()().secondsSince1970();
    return client.documentsDirectory() / ("filtered_video_" + secondsText(now) + ".mov");
}

ExportAlert okAlert(const act::showError& e) {
    return {e.title, e.message, {{localized("export.button.ok"), ExportAlert::Role::cancel, e.action}}};
}

// Every alert of the flow tells of a save that failed: once it is answered the
// flow leaves, since nothing was saved and nothing is left to show.
FlowEffect alertButton(const State& state, const act::alert& a) {
    const auto* presented = tw::get_if<Presented<ExportAlertAction>>(&a.action);
    if (presented && presented->action == ExportAlertAction::settings)
        dependency<ExportSystemClientKey>().openAppSettings();
    if (state.saveStarted() && !state.isExported() && !state.showLoading())
        return FlowEffect::send(ExportAction{act::navigateBack{}});
    return FlowEffect::none();
}

FlowEffect parseSavingError(State& state, const std::optional<ExportError>& error) {
    if (!error) return FlowEffect::send(ExportAction{act::exportComplete{}});
    if (error->isMediaServicesReset()) {
        releaseRenderResources(state);
        state.set(State::showLoadingKey, false);
        state.set(State::exportProgressKey, 0.0f);
        return FlowEffect::send(ExportAction{act::showError{localized("export.error.video_title"),
                                                        localized("export.error.media_server_interrupted"),
                                                        ExportAlertAction::cancel}});
    }
    const char* title = state.videoURL() ? "export.error.video_title" : "export.error.photo_title";
    return ExportEffects::savingError(localized(title), *error);
}

FlowEffect copyTag(State& state) {
    dependency<ExportSystemClientKey>().copyToPasteboard(std::string(ExportReducer::kCopyTag));
    dependency<HapticsClientKey>().generateFeedback(ImpactFeedbackStyle::light);
    state.set(State::didCopyTagKey, true);
    return FlowEffect::none();
}

FlowEffect showRateUs(State& state) {
    state.set(State::showRateUsKey, true);
    if (auto stored = state.reviewAsked.setWrappedValue(true); !stored)
        Logger::shared().warning("Could not store reviewAsked: " + stored.error().message);
    return FlowEffect::none();
}

FlowEffect savePhoto(const State& state) {
    if (!state.filteredImage()) return FlowEffect::none();
    return ExportEffects::savePhoto({*state.filteredImage(), state.sourceImageURL(), state.reviewAsked.wrappedValue()});
}

VideoRenderJob renderJob(const State& state, std::filesystem::path output) {
    VideoGrade grade{.edits = state.editCollection(),
                     .look = state.selectedFilter(),
                     .filterIntensity = state.filterIntensity(),
                     .baseLog = state.baseLog,
                     .colorCurves = state.colorCurves(),
                     .hslAdjustments = state.hslAdjustments(),
                     .colorWheels = state.colorWheels(),
                     .masks = state.masks(),
                     .crop = state.crop()};
    return {.loader = state.lutLoader,
            .sourceURL = *state.videoURL(),
            .outputURL = std::move(output),
            .quality = state.videoQuality().value_or(VideoQuality::p1080),
            .grade = std::move(grade),
            .trim = state.trim(),
            .stabilization = state.stabilization()};
}

FlowEffect saveVideo(State& state) {
    if (!state.videoURL() || (!state.videoQuality() && !state.proSettings())) return FlowEffect::none();
    const auto client = dependency<ExportClientKey>();
    SaveVideoInputs inputs{.job = renderJob(state, exportFileURL(client)),
                           .proSettings = state.proSettings(),
                           .loader = state.lutLoader,
                           .reviewAsked = state.reviewAsked.wrappedValue()};
    // The loader's render slots are set here, on the main thread where cancelExport reads them.
    LutLoader& loader = *state.lutLoader;
    loader.isCancelRequested = false;
    if (inputs.proSettings) {
        inputs.proHandle = std::make_shared<ProExportHandle>();
        loader.currentProHandle = inputs.proHandle;
    } else {
        std::stop_source render;
        inputs.renderStop = render;
        loader.currentExportTask = std::move(render);
    }
    state.set(State::showLoadingKey, true);
    return ExportEffects::saveVideo(std::move(inputs)).cancellable(CancelID::exportVideo, true);
}

FlowEffect navigateBack(State& state) {
    deleteWrittenVideo(state);
    if (!state.lutLoader->isCancelRequested) releaseRenderResources(state);
    return FlowEffect::none();
}

FlowEffect finish(State& state, bool completed) {
    releaseRenderResources(state);
    state.set(State::showLoadingKey, false);
    if (completed) state.set(State::isExportedKey, true);
    else state.set(State::exportProgressKey, 0.0f);
    return FlowEffect::none();
}

} // namespace

FlowEffect ExportReducer::reduce(State& state, const Action& action) const {
    return tw::visit(
        [&state](const auto& a) -> FlowEffect {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, act::alert>) return alertButton(state, a);
            else if constexpr (std::is_same_v<A, act::updateProgress>) state.set(State::exportProgressKey, a.progress);
            else if constexpr (std::is_same_v<A, act::setExporterVideoURL>)
                state.set(State::exporterVideoURLKey, a.url);
            else if constexpr (std::is_same_v<A, act::parseSavingError>) return parseSavingError(state, a.error);
            else if constexpr (std::is_same_v<A, act::showError>) state.set(State::alertKey, State::Alert(okAlert(a)));
            else if constexpr (std::is_same_v<A, act::navigateBack>) return navigateBack(state);
            else if constexpr (std::is_same_v<A, act::createNewProjectTapped>)
                return FlowEffect::send(ExportAction{act::navigateToProjects{}});
            else if constexpr (std::is_same_v<A, act::closeTapped>)
                return FlowEffect::send(ExportAction{act::navigateBack{}});
            else if constexpr (std::is_same_v<A, act::stopLoading>) state.set(State::showLoadingKey, false);
            else if constexpr (std::is_same_v<A, act::shareTapped>) state.set(State::showActivitySheetKey, true);
            else if constexpr (std::is_same_v<A, act::copyTagTapped>) return copyTag(state);
            else if constexpr (std::is_same_v<A, act::hideActivitySheet>) state.set(State::showActivitySheetKey, false);
            else if constexpr (std::is_same_v<A, act::showRateUs>) return showRateUs(state);
            else if constexpr (std::is_same_v<A, act::startSaveSession>) {
                // A flow saves once: a session already running or done is not started again.
                if (state.saveStarted()) return FlowEffect::none();
                state.set(State::saveStartedKey, true);
                return ExportEffects::saveSession(state.videoURL(), state.filteredImage());
            }
            else if constexpr (std::is_same_v<A, act::stopSession>) {
                state.lutLoader->intensity = 100.0;
                deleteWrittenVideo(state);
            } else if constexpr (std::is_same_v<A, act::savePhoto>) return savePhoto(state);
            else if constexpr (std::is_same_v<A, act::saveVideo>) return saveVideo(state);
            else if constexpr (std::is_same_v<A, act::cancelExport>) {
                state.lutLoader->cancelExport();
                state.set(State::showLoadingKey, false);
                state.set(State::exportProgressKey, 0.0f);
            } else if constexpr (std::is_same_v<A, act::exportComplete>) return finish(state, true);
            else if constexpr (std::is_same_v<A, act::exportInterrupted>) return finish(state, false);
            return FlowEffect::none();
        },
        action);
}

Reducer<ExportState, ExportAction> ExportReducer::body() {
    return combine<State, Action>(BindingReducer<State, Action>{},
                                  presentation<State, Action>(ExportReducer{}, State::alertKey,
                                                              ChildPath(&act::alert::action)));
}

} // namespace tw
