#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportEncoders.h"
#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportPlan.h"
#include "Video/ExportOptions/ProExportSettings.h"
#include "Video/ExportOptions/ProExportSource.h"
#include "Video/ExportOptions/VideoQuality.h"

#include <array>

namespace tw {

// The export options of a batch as the user chose them; built from the state
// whenever needed, never stored.
struct BatchExportIntent {
    enum class BitrateLevel { low, mid, high };
    static constexpr std::array<BitrateLevel, 3> allBitrateLevels{BitrateLevel::low, BitrateLevel::mid,
                                                                  BitrateLevel::high};

    bool isPro = false;
    VideoQuality cap = VideoQuality::original;
    // The codec and the level count only on the pro tab.
    ProExportCodec codec = ProExportCodec::hevc;
    BitrateLevel bitrateLevel = BitrateLevel::mid;

    // The multiplier of the suggested bitrate.
    static double factor(BitrateLevel level);

    // How a clip of `source` is written under these options.
    BatchExportPlan plan(const ProExportSource& source, const BatchExportEncoders& encoders) const;

    friend bool operator==(const BatchExportIntent&, const BatchExportIntent&) = default;
};

} // namespace tw
