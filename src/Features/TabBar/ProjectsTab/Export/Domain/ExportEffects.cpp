#include "Features/TabBar/ProjectsTab/Export/Domain/ExportEffects.h"

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportSystemClient.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/Logger.h"
#include "Video/ExportOptions/ExportSizeText.h"
#include "Video/ExportOptions/LocalizedArgument.h"

#include <system_error>

namespace tw {

namespace {

namespace act = export_action;
using FlowEffect = Effect<ExportAction>;
using SendAction = Send<ExportAction>;

void removeQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

// The steps after a render, each of which may end the export.
class VideoSaveRun {
public:
    VideoSaveRun(SaveVideoInputs inputs, ExportClient client, ExportSystemClient system, SendAction send,
                 std::stop_token stop)
        : in_(std::move(inputs)), client_(std::move(client)), system_(std::move(system)), send_(std::move(send)),
          stop_(std::move(stop)) {}

    void operator()() {
        system_.setIdleTimerDisabled(true);
        std::error_code ignored;
        std::filesystem::create_directories(in_.job.outputURL.parent_path(), ignored);
        if (auto error = render()) return failed(*error);
        const auto& output = in_.job.outputURL;
        if (!std::filesystem::exists(output, ignored)) return failed(ExportError::missingExportFile(output));
        if (isCancelled()) return interrupted();
        send_(ExportAction{act::stopLoading{}});
        // The cancel may have come while the flag was read.
        if (isCancelled()) return interrupted();
        if (auto error = client_.saveVideo(output)) return failed(*error);
        send_(ExportAction{act::setExporterVideoURL{output}});
        send_(ExportAction{act::exportComplete{}});
        if (!in_.reviewAsked) send_(ExportAction{act::showRateUs{}});
        system_.setIdleTimerDisabled(false);
    }

private:
    // Cancelled on the screen (the loader's flag), or the effect was stopped.
    bool isCancelled() const { return in_.loader->isCancelRequested || stop_.stop_requested(); }

    std::optional<ExportError> render() {
        const ExportClient::Progress progress = [send = send_](float p) { send(ExportAction{act::updateProgress{p}}); };
        // A stopped effect (the flow dismissed, the program quitting, a newer save
        // taking over) ends its own render, which then returns as cancelled.
        const std::stop_callback onStop(stop_, [this] { stopRender(); });
        if (in_.proSettings) return client_.renderPro(in_.job, *in_.proSettings, in_.proHandle, progress);
        return client_.renderStandard(in_.job, in_.renderStop.get_token(), progress);
    }

    // Runs on the thread that stops the effect; both calls are safe from any thread.
    void stopRender() {
        in_.renderStop.request_stop();
        if (in_.proHandle) in_.proHandle->cancel();
    }

    void interrupted() {
        removeQuietly(in_.job.outputURL);
        send_(ExportAction{act::exportInterrupted{}});
        system_.setIdleTimerDisabled(false);
    }

    void failed(const ExportError& error) {
        send_(ExportAction{act::stopLoading{}});
        if (error.isCancellation) send_(ExportAction{act::exportInterrupted{}});
        else send_(ExportAction{act::parseSavingError{error}});
        removeQuietly(in_.job.outputURL);
        system_.setIdleTimerDisabled(false);
    }

    SaveVideoInputs in_;
    ExportClient client_;
    ExportSystemClient system_;
    SendAction send_;
    std::stop_token stop_;
};

} // namespace

FlowEffect ExportEffects::saveSession(const std::optional<std::filesystem::path>& videoURL,
                                  const std::optional<BitmapImage>& image) {
    if (videoURL) return FlowEffect::send(ExportAction{act::saveVideo{}});
    if (image) return FlowEffect::send(ExportAction{act::savePhoto{}});
    return FlowEffect::none();
}

FlowEffect ExportEffects::savePhoto(SavePhotoInputs inputs) {
    return FlowEffect::run([in = std::move(inputs), client = dependency<ExportClientKey>(),
                        clock = dependency<ClockKey>()](SendAction send, std::stop_token stop) {
        // A cancelled wait ends early; the save still runs to its end.
        const auto tick = [&] { (void)clock->sleep(kPhotoTick, stop); };
        send(ExportAction{act::updateProgress{0.0f}});
        tick();
        for (int k = 1; k <= kPhotoTicks; ++k) {
            send(ExportAction{act::updateProgress{static_cast<float>(k) * 0.1f}});
            tick();
        }
        const auto error = client.savePhoto(in.image, in.sourceURL);
        send(ExportAction{act::updateProgress{1.0f}});
        if (error) return send(ExportAction{act::parseSavingError{error}});
        send(ExportAction{act::exportComplete{}});
        if (in.reviewAsked) return;
        (void)clock->sleep(kRateUsDelay, stop);
        send(ExportAction{act::showRateUs{}});
    });
}

FlowEffect ExportEffects::saveVideo(SaveVideoInputs inputs) {
    return FlowEffect::run([in = std::move(inputs), client = dependency<ExportClientKey>(),
                        system = dependency<ExportSystemClientKey>()](SendAction send, std::stop_token stop) {
        VideoSaveRun(in, client, system, std::move(send), std::move(stop))();
    });
}

std::string ExportEffects::userMessage(const ExportError& error) {
    const bool isSave = error.domain == "VideoSaver" || error.domain == "ImageSaver";
    // The Pictures or Videos folder refused the finished file: named, with why.
    if (isSave && error.storage.fault != ExportStorageFault::none) {
        const bool isPhoto = error.domain == "ImageSaver";
        const bool isFull = error.storage.fault == ExportStorageFault::noSpace;
        return localized(isPhoto ? (isFull ? "export.error.pictures_no_space" : "export.error.pictures_not_writable")
                                 : (isFull ? "export.error.videos_no_space" : "export.error.videos_not_writable"));
    }
    // A render that stopped on the disk is no fault of the clip's: the user is told what to free or fix.
    switch (error.storage.fault) {
    case ExportStorageFault::noSpace:
        if (error.storage.shortfallBytes > 0)
            return withLocalizedArgument(localized("error.pro_export.no_space"), exportSizeText(error.storage.shortfallBytes));
        return localized("export.error.no_space");
    case ExportStorageFault::notWritable: return localized("export.error.not_writable");
    case ExportStorageFault::none: break;
    }
    if (error.domain == ExportError::kMissingFileDomain) return localized("export.error.not_written");
    if (isSave) return localized("export.error.library_failed");
    return localized("export.error.render_failed");
}

FlowEffect ExportEffects::savingError(std::string title, ExportError error) {
    return FlowEffect::run([title = std::move(title), error = std::move(error),
                        client = dependency<ExportClientKey>()](SendAction send, std::stop_token) {
        Logger::shared().error("Export failed (" + error.domain + " " + std::to_string(error.code) +
                               "): " + error.description);
        if (client.requestAddAuthorization())
            send(ExportAction{act::showError{title, userMessage(error), ExportAlertAction::cancel}});
        else
            send(ExportAction{act::showError{localized("export.error.no_permission_title"),
                                             localized("export.error.no_permission_text"),
                                             ExportAlertAction::settings}});
    });
}

} // namespace tw
