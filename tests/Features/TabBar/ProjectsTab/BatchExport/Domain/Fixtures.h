#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportClient.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportReducer.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/TestClock.h"
#include "Support/TemporaryDirectory.h"
#include "UI/Core/HapticsClient.h"
#include "Video/ExportOptions/FakeEncoders.h"

#include <deque>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace tw::test {

inline ProExportSource hdSource(double seconds = 10) {
    return {.naturalSize = {1920, 1080}, .fps = 30, .duration = seconds, .hasAudio = true};
}

inline ProExportCapabilities testCapabilities() {
    return {.supportsMain10Encode = true, .supportsProRes = true, .maxH264PixelsPerSecond = 3840.0 * 2160 * 30};
}

inline BatchExportEncoders testEncoders(ProExportCapabilities capabilities = testCapabilities()) {
    return {.capabilities = [capabilities] { return capabilities; }, .sizes = FakeEncoders{}.rules()};
}

inline ProjectData photoProject(const std::filesystem::path& file = "/nowhere/photo.jpg") {
    return ProjectData::make(ProjectType::image(file));
}

inline ProjectData videoProject(const std::filesystem::path& file = "/nowhere/clip.mov") {
    return ProjectData::make(ProjectType::video(file));
}

// What the fake machine was asked, in order, and what it answers.
struct MachineLog {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::deque<ThermalState> thermal;
    std::deque<std::optional<BatchSaveError>> saveAnswers;
    std::vector<ImpactFeedbackStyle> impacts;
    std::vector<NotificationFeedbackType> notifications;

    void note(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    std::vector<std::string> taken() {
        std::lock_guard lock(mutex);
        return calls;
    }
};

// The renders are stand-ins: a clip render writes a small file and reports two
// fractions unless `renderStandard` is replaced; saves succeed unless answers are queued.
struct FakeMachine {
    TemporaryDirectory folder{"tintwell-batch-export"};
    std::shared_ptr<MachineLog> log = std::make_shared<MachineLog>();
    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
    std::optional<std::int64_t> freeBytes = 50'000'000'000;
    std::optional<ProExportSource> probed = hdSource();
    bool authorized = true;
    bool appActive = true;
    // A save takes a second on the test clock.
    bool slowSaves = false;
    // Turning the keep-awake on takes a moment of real time, as a busy machine may.
    bool slowToKeepAwake = false;
    // A clip render runs until stopped, or ends with this error at once.
    bool endlessRenders = false;
    std::optional<ExportError> renderError;

    BatchExportClient client() {
        const auto log_ = log;
        const auto nextSave = [log_, clock_ = clock, slow = slowSaves](std::string what) -> std::optional<BatchSaveError> {
            if (slow) (void)clock_->sleep(std::chrono::seconds(1), std::stop_token{});
            std::lock_guard lock(log_->mutex);
            log_->calls.push_back(std::move(what));
            if (log_->saveAnswers.empty()) return std::nullopt;
            auto answer = log_->saveAnswers.front();
            log_->saveAnswers.pop_front();
            return answer;
        };
        ExportClient exporter{
            .savePhoto = {},
            .saveVideo = {},
            .renderStandard =
                [log_, clock_ = clock, endless = endlessRenders, error = renderError](
                    const VideoRenderJob& job, std::stop_token stop, const ExportClient::Progress& progress) {
                    log_->note("render " + job.outputURL.filename().string());
                    writeFile(job.outputURL);
                    if (error) return error;
                    if (endless && !clock_->sleep(std::chrono::hours(1), stop))
                        return std::optional<ExportError>{ExportError::cancelled()};
                    progress(0.5f);
                    return std::optional<ExportError>{};
                },
            .renderPro =
                [log_](const VideoRenderJob& job, const ProExportSettings& settings,
                       const std::shared_ptr<ProExportHandle>&, const ExportClient::Progress&) {
                    log_->note("renderPro " + std::to_string(settings.bitrate));
                    writeFile(job.outputURL);
                    return std::optional<ExportError>{};
                },
            .requestAddAuthorization = {},
            .documentsDirectory = [dir = folder.path()] { return dir; }};
        return {.freeDiskSpace = [free = freeBytes] { return free; },
                .probe = [log_, source = probed](const ProjectData&) {
                    log_->note("probe");
                    return source;
                },
                .requestAddAuthorization = [granted = authorized] { return granted; },
                .thermalState =
                    [log_] {
                        std::lock_guard lock(log_->mutex);
                        if (log_->thermal.empty()) return ThermalState::nominal;
                        const auto state = log_->thermal.front();
                        log_->thermal.pop_front();
                        return state;
                    },
                .isApplicationActive = [active = appActive] { return active; },
                .setIdleTimerDisabled =
                    [log_, slow = slowToKeepAwake](bool off) {
                        if (off && slow) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        log_->note(off ? "awake on" : "awake off");
                    },
                .beginBackgroundTask = [log_](std::string_view name, std::function<void()>) {
                    log_->note("begin " + std::string(name));
                    return BatchExportClient::BackgroundTaskID{7};
                },
                .endBackgroundTask = [log_](BatchExportClient::BackgroundTaskID) { log_->note("end task"); },
                .recordFailure = [log_](const std::string& domain, std::int64_t,
                                        const std::string&) { log_->note("record " + domain); },
                .renderPhoto = [log_](const ProjectData&, LutLoader&) -> std::expected<BitmapImage, BatchExportError> {
                    log_->note("renderPhoto");
                    return BitmapImage::make(PixelBuffer(2, 2));
                },
                .exporter = std::move(exporter),
                .saveVideo = [nextSave](const std::filesystem::path&) { return nextSave("saveVideo"); },
                .savePhoto = [nextSave](const BitmapImage&, const std::optional<std::filesystem::path>&) {
                    return nextSave("savePhoto");
                }};
    }

    HapticsClient haptics() const {
        return {.generateFeedback =
                    [log_ = log](ImpactFeedbackStyle style) {
                        std::lock_guard lock(log_->mutex);
                        log_->impacts.push_back(style);
                    },
                .generateNotificationFeedback =
                    [log_ = log](NotificationFeedbackType type) {
                        std::lock_guard lock(log_->mutex);
                        log_->notifications.push_back(type);
                    }};
    }

    TestStoreOptions<BatchExportState> options() {
        return {.dependencies = [this](DependencyValues& d) {
            d.set<BatchExportClientKey>(client());
            d.set<HapticsClientKey>(haptics());
            d.set<ClockKey>(clock);
            d.set<DateKey>(DateGenerator::constant(Date::fromSecondsSince1970(1'700'000'000)));
        }};
    }

    BatchExportState makeState(const std::vector<ProjectData>& projects) const {
        return BatchExportState("Trip", projects, testEncoders());
    }

    static void writeFile(const std::filesystem::path& file) { std::ofstream(file) << "movie"; }
};

} // namespace tw::test

namespace tw {

inline std::ostream& operator<<(std::ostream& os, const BatchExportState& s) {
    os << "phase=" << static_cast<int>(s.phaseStorage_.value) << " current=" << s.currentIDStorage_.value.has_value()
       << " after=" << (s.afterCurrentClipStorage_.value ? static_cast<int>(*s.afterCurrentClipStorage_.value) : -1)
       << " alert=" << s.showsLibraryAccessAlertStorage_.value << " free=" << s.freeDiskSpaceStorage_.value.value_or(-1)
       << " clips=[";
    for (const auto& clip : s.clipsStorage_.value)
        os << clip.number << (clip.isIncluded ? "+" : "-") << ":" << static_cast<int>(clip.status.kind) << "/"
           << clip.status.message << "/i" << clip.interruptions << "/p" << clip.isProbed << " ";
    return os << "]";
}

} // namespace tw
