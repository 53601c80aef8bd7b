#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportEncoders.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportIntent.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Architecture/ObservableState.h"
#include "Platform/Collections/IdentifiedArray.h"
#include "Platform/Foundation/UUID.h"
#include "Video/ExportOptions/ExportOptionsTab.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/ProExportSource.h"
#include "Video/ExportOptions/VideoQuality.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// One photo or clip of the batch.
struct BatchExportClip {
    struct Status {
        enum class Kind { waiting, exporting, coolingDown, saving, done, failed };
        Kind kind = Kind::waiting;
        // For `exporting`: 0...1.
        double fraction = 0;
        // For `failed`: the text shown for the item.
        std::string message;

        static Status waiting() { return {}; }
        static Status exporting(double fraction) { return {Kind::exporting, fraction, {}}; }
        static Status coolingDown() { return {Kind::coolingDown, 0, {}}; }
        static Status saving() { return {Kind::saving, 0, {}}; }
        static Status done() { return {Kind::done, 0, {}}; }
        static Status failed(std::string message) { return {Kind::failed, 0, std::move(message)}; }

        // Only the payload of its own case counts.
        friend bool operator==(const Status& a, const Status& b);
    };

    ProjectData project;
    // 1-based position in the batch as opened; it never changes.
    std::int64_t number = 1;
    bool isIncluded = true;
    std::optional<ProExportSource> source;
    // The probe answered, also when it found nothing.
    bool isProbed = false;
    std::int64_t interruptions = 0;
    Status status;

    const UUID& id() const { return project.id; }
    bool isVideo() const { return project.type.isVideo(); }

    friend bool operator==(const BatchExportClip&, const BatchExportClip&) = default;
};

struct BatchExportClipID {
    const UUID& operator()(const BatchExportClip& clip) const { return clip.id(); }
};

// The batch export sheet: which items, which options, and how far the run is.
// Every figure the sheet shows is derived on each read.
struct BatchExportState {
    using Clip = BatchExportClip;
    using Clips = IdentifiedArray<BatchExportClip, BatchExportClipID>;
    enum class Phase { options, running, paused, stopped, finished };
    enum class AfterCurrentClip { pause, stop };

    // Items numbered 1...n in the order given, all included and waiting.
    BatchExportState(std::string batchName, const std::vector<ProjectData>& projects,
                     BatchExportEncoders encoders = BatchExportEncoders::machine());

    std::string batchName;
    TW_TRACKED(Clips, clips);
    TW_TRACKED(Phase, phase, Phase::options);
    TW_TRACKED(ExportOptionsTab, tab, ExportOptionsTab::standard);
    TW_TRACKED(VideoQuality, cap, VideoQuality::original);
    TW_TRACKED(ProExportCodec, codec, ProExportCodec::hevc);
    TW_TRACKED(BatchExportIntent::BitrateLevel, bitrateLevel, BatchExportIntent::BitrateLevel::mid);
    TW_TRACKED(std::optional<std::int64_t>, freeDiskSpace);
    TW_TRACKED(std::optional<UUID>, currentID);
    TW_TRACKED(std::optional<AfterCurrentClip>, afterCurrentClip);
    TW_TRACKED(bool, showsLibraryAccessAlert, false);
    // What the encoders accept, for the plans; asked lazily.
    BatchExportEncoders encoders;

    // ---- derived values ----

    std::vector<Clip> includedClips() const;
    // True for no items or when the first item (included or not) is a clip.
    bool isVideoBatch() const;
    BatchExportIntent intent() const;
    bool isProbingSources() const;
    double includedDuration() const;
    // The plan of an item under the current options; none before its probe answered.
    std::optional<BatchExportPlan> plan(const Clip& clip) const;
    std::int64_t estimatedTotalBytes() const;
    // Items are written and saved one at a time, so only the largest must fit.
    bool hasEnoughSpace() const;
    // Every item fits on its own, but not all of them together.
    bool isSpaceTight() const;
    // Numbers of included items whose look is no longer in the library.
    std::vector<std::int64_t> missingLookClipNumbers() const;
    std::int64_t doneCount() const;
    std::int64_t failedCount() const;
    bool hasWaitingClip() const;

    friend bool operator==(const BatchExportState& a, const BatchExportState& b);

    TW_OBSERVABLE_STATE();
};

} // namespace tw
