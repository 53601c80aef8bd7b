#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchClipRun.h"

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BackgroundTask.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportClient.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportRendering.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchRenderGate.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Localizer.h"
#include "Rendering/Masks/BrushRasterCache.h"

#include <system_error>

namespace tw {

namespace {

namespace act = batch_export_action;
using SendAction = Send<BatchExportAction>;
using Failure = BatchRunFailure;

bool isHot(ThermalState state) { return state == ThermalState::serious || state == ThermalState::critical; }

void removeQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

class ClipRun {
public:
    ClipRun(BatchExportClip clip, BatchExportIntent intent, BatchExportEncoders encoders, BatchExportClient client,
            std::shared_ptr<Clock> clock, SendAction send, std::stop_token stop)
        : clip_(std::move(clip)), intent_(intent), encoders_(std::move(encoders)), client_(std::move(client)),
          clock_(std::move(clock)), send_(std::move(send)), stop_(std::move(stop)) {}

    void operator()() {
        BatchRenderGate& gate = BatchRenderGate::shared();
        if (!gate.acquire(stop_)) return;
        loader_ = std::make_shared<LutLoader>();
        if (auto failure = exportClip()) report(*failure);
        BrushRasterCache::shared().removeAll();
        loader_->purgeContext();
        loader_.reset();
        gate.release();
    }

private:
    const UUID& id() const { return clip_.id(); }

    void coolDown() {
        ThermalState thermal = client_.thermalState();
        if (!isHot(thermal)) return;
        send_(BatchExportAction{act::clipCoolingDown{id()}});
        if (thermal == ThermalState::serious) {
            (void)clock_->sleep(BatchClipRun::kSeriousCoolDown, stop_);
            return;
        }
        while (isHot(thermal) && !stop_.stop_requested()) {
            if (!clock_->sleep(BatchClipRun::kCriticalPoll, stop_)) return;
            thermal = client_.thermalState();
        }
    }

    std::optional<Failure> exportClip() {
        if (stop_.stop_requested()) return BatchRunStopped{};
        coolDown();
        if (stop_.stop_requested()) return BatchRunStopped{};
        return clip_.isVideo() ? exportVideo() : exportPhoto();
    }

    std::optional<Failure> exportVideo() {
        std::optional<ProExportSource> source = clip_.source;
        if (!clip_.isProbed) {
            source = client_.probe(clip_.project);
            send_(BatchExportAction{act::sourceProbed{id(), source}});
        }
        if (!source) return BatchExportError::unreadable();
        const BatchExportPlan plan = intent_.plan(*source, encoders_);
        send_(BatchExportAction{act::clipProgress{id(), 0.0}});
        const auto progress = [send = send_, id = id()](double fraction) {
            send(BatchExportAction{act::clipProgress{id, fraction}});
        };
        auto rendered = batch_export::renderClip(clip_.project, plan, loader_, client_, stop_, progress);
        if (auto* failure = std::get_if<Failure>(&rendered)) return *failure;
        const auto movie = std::get<std::filesystem::path>(rendered);
        auto saved = saveMovie(movie);
        removeQuietly(movie);
        return saved;
    }

    std::optional<Failure> saveMovie(const std::filesystem::path& movie) {
        if (stop_.stop_requested()) return BatchRunStopped{};
        send_(BatchExportAction{act::clipSaving{id()}});
        if (stop_.stop_requested()) return BatchRunStopped{};
        BackgroundTask task(BatchClipRun::kBackgroundTaskName, client_);
        auto failure = batch_export::saveVideo(movie, client_, *clock_, stop_);
        task.end();
        if (!failure) send_(BatchExportAction{act::clipFinished{id()}});
        return failure;
    }

    std::optional<Failure> exportPhoto() {
        send_(BatchExportAction{act::clipProgress{id(), 0.0}});
        auto image = client_.renderPhoto(clip_.project, *loader_);
        if (!image) return image.error();
        send_(BatchExportAction{act::clipSaving{id()}});
        if (stop_.stop_requested()) return BatchRunStopped{};
        BackgroundTask task(BatchClipRun::kBackgroundTaskName, client_);
        auto failure = batch_export::savePhoto(*image, clip_.project, client_, *clock_, stop_);
        task.end();
        if (!failure) send_(BatchExportAction{act::clipFinished{id()}});
        return failure;
    }

    void report(const Failure& failure) {
        if (std::holds_alternative<BatchRunStopped>(failure)) return;
        if (std::holds_alternative<BatchRunInterrupted>(failure)) {
            send_(BatchExportAction{act::clipInterrupted{id(), client_.isApplicationActive()}});
            return;
        }
        if (const auto* error = std::get_if<BatchExportError>(&failure)) {
            const std::string message = error->localizedDescription();
            client_.recordFailure("BatchExportError", static_cast<std::int64_t>(error->kind), message);
            send_(BatchExportAction{act::clipFailed{id(), message.empty() ? localized("batch.export.error_failed")
                                                                          : message}});
            return;
        }
        const auto& other = std::get<ExportError>(failure);
        client_.recordFailure(other.domain, other.code, other.description);
        send_(BatchExportAction{act::clipFailed{id(), localized("batch.export.error_failed")}});
    }

    BatchExportClip clip_;
    BatchExportIntent intent_;
    BatchExportEncoders encoders_;
    BatchExportClient client_;
    std::shared_ptr<Clock> clock_;
    SendAction send_;
    std::stop_token stop_;
    std::shared_ptr<LutLoader> loader_;
};

} // namespace

Effect<BatchExportAction> BatchClipRun::effect(BatchExportClip clip, BatchExportIntent intent,
                                               BatchExportEncoders encoders) {
    return Effect<BatchExportAction>::run(
        [clip = std::move(clip), intent, encoders = std::move(encoders), client = dependency<BatchExportClientKey>(),
         clock = dependency<ClockKey>()](SendAction send, std::stop_token stop) {
            ClipRun(clip, intent, encoders, client, clock, std::move(send), std::move(stop))();
        });
}

} // namespace tw
