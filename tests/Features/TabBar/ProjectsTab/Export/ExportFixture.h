#pragma once

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportClient.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportReducer.h"
#include "Features/TabBar/ProjectsTab/Export/Domain/ExportSystemClient.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/TestClock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Support/TemporaryDirectory.h"
#include "UI/Core/HapticsClient.h"

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace tw::test {

// What the flow asked of the desktop and the library, in order.
struct ExportCalls {
    std::mutex mutex;
    std::vector<std::string> log;

    void add(std::string entry) {
        std::lock_guard lock(mutex);
        log.push_back(std::move(entry));
    }
    std::vector<std::string> taken() {
        std::lock_guard lock(mutex);
        return log;
    }
};

// Every field, images by object: what the exhaustive test store compares (the
// state's own equality compares ids only).
inline bool sameFlow(const ExportState& a, const ExportState& b) {
    const auto sameImage = [](const std::optional<BitmapImage>& x, const std::optional<BitmapImage>& y) {
        return x.has_value() == y.has_value() && (!x || x->isSameImage(*y));
    };
    return a.idStorage_ == b.idStorage_ && a.reviewAsked == b.reviewAsked && a.lutLoader == b.lutLoader &&
           a.alertStorage_ == b.alertStorage_ && a.showAlertStorage_ == b.showAlertStorage_ &&
           a.errorStorage_.value.title() == b.errorStorage_.value.title() &&
           a.errorStorage_.value.text() == b.errorStorage_.value.text() && a.isExportedStorage_ == b.isExportedStorage_ &&
           a.showLoadingStorage_ == b.showLoadingStorage_ && a.showRateUsStorage_ == b.showRateUsStorage_ &&
           a.showActivitySheetStorage_ == b.showActivitySheetStorage_ &&
           a.exportProgressStorage_ == b.exportProgressStorage_ && a.didCopyTagStorage_ == b.didCopyTagStorage_ &&
           sameImage(a.filteredImageStorage_.value, b.filteredImageStorage_.value) &&
           a.sourceImageURLStorage_ == b.sourceImageURLStorage_ &&
           sameImage(a.videoPreviewImageStorage_.value, b.videoPreviewImageStorage_.value) &&
           a.videoURLStorage_ == b.videoURLStorage_ && a.exporterVideoURLStorage_ == b.exporterVideoURLStorage_ &&
           a.selectedFilterStorage_ == b.selectedFilterStorage_ && a.baseLog == b.baseLog &&
           a.videoQualityStorage_ == b.videoQualityStorage_ && a.proSettingsStorage_ == b.proSettingsStorage_ &&
           a.editCollectionStorage_ == b.editCollectionStorage_ &&
           a.filterIntensityStorage_ == b.filterIntensityStorage_ && a.colorCurvesStorage_ == b.colorCurvesStorage_ &&
           a.hslAdjustmentsStorage_ == b.hslAdjustmentsStorage_ && a.colorWheelsStorage_ == b.colorWheelsStorage_ &&
           a.masksStorage_ == b.masksStorage_ && a.cropStorage_ == b.cropStorage_ && a.trimStorage_ == b.trimStorage_ &&
           a.stabilizationStorage_ == b.stabilizationStorage_;
}

// A render that reports half and all of its work and writes a small movie file.
inline std::optional<ExportError> writeFakeMovie(const VideoRenderJob& job, const ExportClient::Progress& progress) {
    progress(0.5f);
    progress(1.0f);
    std::ofstream(job.outputURL) << "movie";
    return std::nullopt;
}

struct ExportFixture {
    TemporaryDirectory folder{"tintwell-export"};
    UserDefaults defaults{folder / "UserDefaults.json"};
    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
    std::shared_ptr<ExportCalls> calls = std::make_shared<ExportCalls>();
    std::shared_ptr<std::atomic<int>> dateCalls = std::make_shared<std::atomic<int>>(0);
    ExportClient client = defaultClient();

    std::filesystem::path documents() const { return folder / "Documents"; }

    std::shared_ptr<LutLoader> makeLoader() const {
        return std::make_shared<LutLoader>(LutLibraryEnvironment{Bundle(folder.path()), nullptr, {}, Date::now});
    }

    // The first movie of a flow is named for 1735600000.25 s; each later one a second on.
    std::filesystem::path movie(int index = 0) const {
        return documents() / ("filtered_video_" + std::to_string(1735600000 + index) + ".25.mov");
    }

    ExportClient defaultClient() {
        auto log = calls;
        return {.savePhoto = [log](const BitmapImage&, const std::optional<std::filesystem::path>& source) {
                    log->add("savePhoto " + (source ? source->filename().string() : std::string("-")));
                    return std::optional<ExportError>();
                },
                .saveVideo = [log](const std::filesystem::path& file) {
                    log->add("saveVideo " + file.filename().string());
                    return std::optional<ExportError>();
                },
                .renderStandard = [](const VideoRenderJob& job, std::stop_token,
                                     const ExportClient::Progress& progress) { return writeFakeMovie(job, progress); },
                .renderPro = [](const VideoRenderJob& job, const ProExportSettings&,
                                const std::shared_ptr<ProExportHandle>&,
                                const ExportClient::Progress& progress) { return writeFakeMovie(job, progress); },
                .requestAddAuthorization = [log] {
                    log->add("authorization");
                    return true;
                },
                .documentsDirectory = [docs = documents()] { return docs; }};
    }

    TestStoreOptions<ExportState> options() {
        return {.dependencies =
                    [this](DependencyValues& d) {
                        d.set<ClockKey>(clock);
                        d.set<ExportClientKey>(client);
                        d.set<DateKey>(DateGenerator([n = dateCalls] {
                            return Date::fromSecondsSince1970(1735600000.25 + (*n)++);
                        }));
                        auto log = calls;
                        d.set<ExportSystemClientKey>(
                            {.copyToPasteboard = [log](const std::string& text) { log->add("copy " + text); },
                             .openAppSettings = [log] { log->add("settings"); },
                             .setIdleTimerDisabled =
                                 [log](bool disabled) { log->add(disabled ? "idle off" : "idle on"); }});
                        d.set<HapticsClientKey>({.generateFeedback =
                                                     [log](ImpactFeedbackStyle style) {
                                                         log->add(style == ImpactFeedbackStyle::light ? "haptic light"
                                                                                                      : "haptic");
                                                     },
                                                 .generateNotificationFeedback = [](NotificationFeedbackType) {}});
                    },
                .equal = sameFlow};
    }

    ExportState photoState() {
        return ExportState::photo(BitmapImage::make(PixelBuffer(4, 2)), CurrentBaseLog::regular,
                                  folder / "source.jpg", defaults, makeLoader());
    }

    ExportState videoState(std::optional<ProExportSettings> pro = std::nullopt) {
        ExportVideoInputs inputs;
        inputs.videoURL = folder / "clip.mov";
        inputs.videoQuality = pro ? std::nullopt : std::optional(VideoQuality::p720);
        inputs.proSettings = pro;
        inputs.filterIntensity = 80;
        return ExportState::video(std::move(inputs), defaults, makeLoader());
    }
};

} // namespace tw::test

namespace tw {

inline std::ostream& operator<<(std::ostream& os, const ExportState& s) {
    return os << "progress=" << s.exportProgressStorage_.value << " loading=" << s.showLoadingStorage_.value
              << " exported=" << s.isExportedStorage_.value << " rateUs=" << s.showRateUsStorage_.value
              << " sheet=" << s.showActivitySheetStorage_.value << " copied=" << s.didCopyTagStorage_.value
              << " alert=" << (s.alertStorage_.value ? s.alertStorage_.value->title : "-")
              << " written=" << s.exporterVideoURLStorage_.value.value_or("-").filename().string();
}

} // namespace tw
