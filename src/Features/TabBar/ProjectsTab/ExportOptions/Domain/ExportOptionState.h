#pragma once

#include "Features/TabBar/ProjectsTab/ExportOptions/Domain/ExportOptionPreferences.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Media/Asset.h"
#include "Rendering/Crop/CropState.h"
#include "Video/ExportOptions/BitrateRange.h"
#include "Video/ExportOptions/ExportOptionsTab.h"
#include "Video/ExportOptions/ExportSizeRules.h"
#include "Video/ExportOptions/ProExportCapabilities.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/ProExportSource.h"
#include "Video/ExportOptions/VideoQuality.h"
#include "Video/Trim/TrimRange.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// What the video editor hands the options card when it presents it.
struct ExportOptionInputs {
    // The machine's encoders, probed once per process by the video engine.
    ProExportCapabilities capabilities;
    ExportSizeRules sizes;
    std::optional<Asset> asset;
    CropState crop;
    std::optional<TrimRange> trim;
    // The standard tab's qualities for the clip, as the editor lists them.
    std::vector<VideoQuality> availableResolutions{VideoQuality::p1080};

    // With this machine's encoders (the video engine's shared probe, probed on first use).
    static ExportOptionInputs withMachineEncoders(std::optional<Asset> asset, CropState crop,
                                                  std::optional<TrimRange> trim,
                                                  std::vector<VideoQuality> availableResolutions);
};

// The options card: a standard quality or pro settings for the edited clip.
// Every figure the card shows (codecs, notes, the bitrate range, the estimate)
// is derived on each read from the fields below, never stored.
// The label of a quality on both tabs ("540P" … "4K", the localised "original").
std::string resolutionLabel(VideoQuality quality);

struct ExportOptionState {
    using Qualities = std::vector<VideoQuality>;

    // The settings a card starts from before the clip is probed.
    static constexpr ProExportSettings kInitialSettings{ProExportCodec::hevc, VideoQuality::original, 30, 16'000'000,
                                                        true, false};

    // The tab is the stored preference (standard unless "pro" is stored) and the
    // quality the best the editor lists (p540 for an empty list).
    explicit ExportOptionState(ExportOptionInputs inputs, UserDefaults& defaults = UserDefaults::standard());

    UserDefault<ProExportCodec> preferredCodec;
    UserDefault<ExportOptionsTab> preferredExportTab;
    TW_TRACKED(ExportOptionsTab, tab, ExportOptionsTab::standard);
    TW_TRACKED(VideoQuality, selectedQuality, VideoQuality::p540);
    TW_TRACKED(ProExportSettings, settings, kInitialSettings);
    TW_TRACKED(std::optional<ProExportSource>, exportSource);
    ProExportCapabilities capabilities;
    TW_TRACKED(std::optional<std::int64_t>, freeDiskSpace);
    TW_TRACKED(bool, allowsPro, true);
    std::optional<Asset> asset;
    TW_TRACKED(CropState, crop);
    TW_TRACKED(std::optional<TrimRange>, trim);
    TW_TRACKED(Qualities, availableResolutions, Qualities{VideoQuality::p1080});
    TW_TRACKED(Qualities, availableResolutionsPro, Qualities{VideoQuality::original});
    // What the encoders accept; the sizes of every derived value come from it.
    ExportSizeRules sizes;

    // ---- derived values ----

    // "540P" ... "4K", and the localised name of the source's own size.
    std::vector<std::string> proResolutionLabels() const;
    // `hevc` alone until the clip is probed.
    std::vector<ProExportCodec> availableCodecs() const;
    // Why a codec is limited or risky here, localised; none when nothing is.
    std::optional<std::string> codecNote() const;
    BitrateRange bitrateRange() const;
    std::int64_t suggestedBitrate() const;
    // Bytes of the file the chosen tab would write; none before the probe.
    std::optional<std::int64_t> estimatedOutputBytes() const;
    // A warning when the estimate does not fit the free space, localised.
    std::optional<std::string> storageNote() const;

    // The pixel area the bitrate rules price for a resolution: the target size
    // for the probed clip, the quality's default area without one.
    double pixelCount(VideoQuality resolution, ProExportCodec codec) const;
    // `requested` made consistent with the probed clip and the encoders.
    ProExportSettings normalized(const ProExportSettings& requested) const;

    friend bool operator==(const ExportOptionState& a, const ExportOptionState& b);

    TW_OBSERVABLE_STATE();
};

} // namespace tw
