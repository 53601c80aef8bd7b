#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportRendering.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportLooks.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Video/ExportOptions/ExportOptionRules.h"

#include <charconv>
#include <chrono>

namespace tw::batch_export {

namespace {

constexpr std::chrono::seconds kSaveRetryDelay{1};

VideoRenderJob renderJob(const ProjectData& project, const BatchExportPlan& plan,
                         const std::shared_ptr<LutLoader>& loader, std::filesystem::path output) {
    VideoGrade grade{.edits = project.editCollection,
                     .look = findLook(project.filterDataName),
                     .filterIntensity = project.filterIntensity,
                     .baseLog = project.baseLog,
                     .colorCurves = project.curves,
                     .hslAdjustments = project.hslAdjustments,
                     .colorWheels = project.colorWheels,
                     .masks = assignMissingMaskLabels(project.masks),
                     .crop = project.crop};
    return {.loader = loader,
            .sourceURL = project.type.url(),
            .outputURL = std::move(output),
            .quality = plan.quality,
            .grade = std::move(grade),
            .trim = project.trim,
            .stabilization = project.stabilization};
}

// A cancelled run reports nothing; a render the system cut short is tried again.
BatchRunFailure classified(const ExportError& error, const std::stop_token& stop) {
    if (stop.stop_requested()) return BatchRunStopped{};
    if (error.isCancellation || error.isMediaServicesReset()) return BatchRunInterrupted{};
    return error;
}

template <class Attempt>
std::optional<BatchRunFailure> saveWithRetry(const Attempt& attempt, const std::function<bool()>& canRetry,
                                             Clock& clock, std::stop_token stop) {
    auto error = attempt();
    if (!error) return std::nullopt;
    if (!isPermanentSaveError(*error) && canRetry()) {
        if (!clock.sleep(kSaveRetryDelay, stop)) return BatchRunStopped{};
        error = attempt();
        if (!error) return std::nullopt;
    }
    return BatchExportError::saveFailed(errorMessage(*error));
}

} // namespace

std::string movieFileName(double secondsSince1970) {
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, secondsSince1970, std::chars_format::fixed).ptr;
    return "filtered_video_" + std::string(digits, end) + ".mov";
}

std::variant<std::filesystem::path, BatchRunFailure> renderClip(const ProjectData& project, const BatchExportPlan& plan,
                                                                const std::shared_ptr<LutLoader>& loader,
                                                                const BatchExportClient& client, std::stop_token stop,
                                                                const Progress& progress) {
    if (!project.type.isVideo()) return BatchExportError::unreadable();
    if (const auto free = client.freeDiskSpace();
        free && *free < ExportOptionRules::storageThreshold(plan.estimatedBytes))
        return BatchExportError::notEnoughSpace();
    if (stop.stop_requested()) return BatchRunStopped{};

    const double now = dependency<DateKey>()().secondsSince1970();
    const auto output = client.exporter.documentsDirectory() / movieFileName(now);
    std::error_code ignored;
    std::filesystem::create_directories(output.parent_path(), ignored);
    const VideoRenderJob job = renderJob(project, plan, loader, output);
    const ExportClient::Progress report = [progress](float p) { progress(static_cast<double>(p)); };

    loader->isCancelRequested = false;
    std::optional<ExportError> error;
    if (plan.proSettings) {
        auto handle = std::make_shared<ProExportHandle>();
        loader->currentProHandle = handle;
        const std::stop_callback cancel(stop, [&loader] { loader->cancelExport(); });
        error = client.exporter.renderPro(job, *plan.proSettings, handle, report);
    } else {
        std::stop_source render;
        const auto token = render.get_token();
        loader->currentExportTask = std::move(render);
        const std::stop_callback cancel(stop, [&loader] { loader->cancelExport(); });
        error = client.exporter.renderStandard(job, token, report);
    }
    // A render that ends any other way than with its movie leaves no file behind.
    const auto discard = [&output](BatchRunFailure failure) {
        std::error_code kept;
        std::filesystem::remove(output, kept);
        return failure;
    };
    if (error) return discard(classified(*error, stop));
    if (stop.stop_requested()) return discard(BatchRunStopped{});
    if (!std::filesystem::exists(output, ignored)) return discard(BatchExportError::renderFailed());
    return output;
}

std::optional<BatchRunFailure> saveVideo(const std::filesystem::path& movie, const BatchExportClient& client,
                                         Clock& clock, std::stop_token stop) {
    return saveWithRetry([&] { return client.saveVideo(movie); },
                         [&] {
                             std::error_code ignored;
                             return std::filesystem::exists(movie, ignored);
                         },
                         clock, std::move(stop));
}

std::optional<BatchRunFailure> savePhoto(const BitmapImage& image, const ProjectData& project,
                                         const BatchExportClient& client, Clock& clock, std::stop_token stop) {
    std::optional<std::filesystem::path> source;
    if (!project.type.isVideo()) source = project.type.url();
    return saveWithRetry([&] { return client.savePhoto(image, source); }, [] { return true; }, clock,
                         std::move(stop));
}

} // namespace tw::batch_export
