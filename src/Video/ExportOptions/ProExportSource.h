#pragma once

#include "Video/ExportOptions/VideoSize.h"

#include <cstdint>
#include <optional>

namespace tw {

// The measured facts of a source video that the export options work from.
struct ProExportSource {
    // The frames the export starts from: the first video track's size as shown,
    // through the project's crop; zero when the size could not be read.
    VideoSize naturalSize;
    double fps = 30;
    // Seconds to export: the trim's length, else the clip's.
    double duration = 0;
    bool isHDR = false;
    bool is10Bit = false;
    bool hasAudio = false;
    // The first audio track's data rate, when known and positive.
    std::optional<double> audioBitsPerSecond;

    // Assumed for a source whose audio rate is unknown.
    static constexpr double kAssumedAudioBitsPerSecond = 256'000;

    // Bytes a file of this source at `videoBitrate` (bits per second) will take.
    std::int64_t estimatedBytes(std::int64_t videoBitrate) const;

    friend bool operator==(const ProExportSource&, const ProExportSource&) = default;
};

} // namespace tw
