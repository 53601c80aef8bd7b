#pragma once

#include "Platform/Media/EncoderCapabilities.h"
#include "Video/ExportOptions/ExportSizeRules.h"
#include "Video/ExportOptions/ProExportCapabilities.h"
#include "Video/ExportOptions/ProExportSettings.h"

#include <memory>
#include <mutex>
#include <optional>

namespace tw {

VideoCodec videoCodec(ProExportCodec codec);

// What this FFmpeg build's encoders accept, for the export sizes and options.
// Answers come from the media layer's encoder probe (a trial open per codec,
// size and rate, cached there); the capabilities are probed once and kept.
// Tests hand in an EncoderProbe with their own trial.
class ExportEncoderProbe {
public:
    explicit ExportEncoderProbe(std::shared_ptr<EncoderProbe> encoders = std::make_shared<EncoderProbe>());

    // The process's probe over the real encoders, made on first use.
    static ExportEncoderProbe& shared();

    // Whether the codec can be written at that size and rate: HEVC Main,
    // H.264 High, ProRes 422 HQ. Cached per codec, size and rate.
    bool canEncode(ProExportCodec codec, int width, int height, int fps);
    // Runs the probe now (slow: several trial opens at 4K).
    ProExportCapabilities probe();
    // The first caller probes, under the lock, so concurrent first users wait
    // for one probe; the value is never replaced.
    ProExportCapabilities cached();

    // The size rules answered by this probe. The rules hold a reference: the
    // probe must outlive them.
    ExportSizeRules sizeRules();
    // Warms the answer cache for every size the export options may ask about,
    // then gives the largest standard export size of the source.
    VideoSize largestExportSize(VideoSize source);

private:
    std::shared_ptr<EncoderProbe> encoders_;
    std::mutex lock_;
    std::optional<ProExportCapabilities> cached_;
};

} // namespace tw
