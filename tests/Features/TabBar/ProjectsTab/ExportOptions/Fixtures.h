#pragma once

#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionClient.h"
#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionReducer.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Support/TemporaryDirectory.h"
#include "Video/ExportOptions/FakeEncoders.h"

#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

namespace tw::test {

// Every feedback the reducer asked for, in order.
struct HapticsRecorder {
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<ImpactFeedbackStyle>> styles = std::make_shared<std::vector<ImpactFeedbackStyle>>();

    HapticsClient client() const {
        return {.generateFeedback =
                    [mutex = mutex, styles = styles](ImpactFeedbackStyle style) {
                        std::lock_guard lock(*mutex);
                        styles->push_back(style);
                    },
                .generateNotificationFeedback = [](NotificationFeedbackType) {}};
    }
    std::vector<ImpactFeedbackStyle> taken() const {
        std::lock_guard lock(*mutex);
        return *styles;
    }
};

// 1920 x 1080 at 30 fps, ten seconds, SDR 8-bit, audio of unknown rate.
inline ProExportSource hdSource() {
    return {.naturalSize = {1920, 1080}, .fps = 30, .duration = 10, .hasAudio = true};
}

// HEVC and ProRes to 8K, H.264 to 4096 and 4K at 30 fps.
inline ProExportCapabilities testCapabilities() {
    return {.supportsMain10Encode = true, .supportsProRes = true, .maxH264PixelsPerSecond = 3840.0 * 2160 * 30};
}

struct OptionFixture {
    TemporaryDirectory folder{"tintwell-export-options"};
    UserDefaults defaults{folder / "UserDefaults.json"};
    HapticsRecorder haptics;
    FakeEncoders encoders;
    std::optional<std::int64_t> freeBytes = 5'000'000'000;
    std::optional<ProExportSource> probed = hdSource();

    ExportOptionState makeState(std::optional<Asset> asset = std::nullopt,
                                std::vector<VideoQuality> qualities = {VideoQuality::p720, VideoQuality::p1080}) {
        return ExportOptionState({.capabilities = testCapabilities(), .sizes = encoders.rules(), .asset = std::move(asset),
                                  .availableResolutions = std::move(qualities)},
                                 defaults);
    }

    TestStoreOptions<ExportOptionState> options() {
        return {.dependencies = [this](DependencyValues& d) {
            d.set<HapticsClientKey>(haptics.client());
            d.set<ExportOptionClientKey>(
                {.freeDiskSpace = [free = freeBytes] { return free; },
                 .probe = [source = probed](const Asset&, const std::optional<TrimRange>&, const CropState&) {
                     return source;
                 }});
        }};
    }
};

} // namespace tw::test

namespace tw {

inline std::ostream& operator<<(std::ostream& os, const ExportOptionState& s) {
    const ProExportSettings& p = s.settingsStorage_.value;
    return os << "tab=" << rawValue(s.tabStorage_.value) << " quality=" << codingName(s.selectedQualityStorage_.value)
              << " settings={" << rawValue(p.codec) << ", " << codingName(p.resolution) << ", " << p.fps << " fps, "
              << p.bitrate << ", suggested=" << p.followsSuggested << ", minimum=" << p.followsMinimum
              << "} free=" << s.freeDiskSpaceStorage_.value.value_or(-1)
              << " probed=" << s.exportSourceStorage_.value.has_value();
}

} // namespace tw
