/*
 * Estimates a file's size; 0.125 turns bits into bytes, so 8,000,000 bits/s over 10 silent seconds
 * gives 10,000,000.
 */
#include "Video/ExportOptions/ProExportSource.h"

#include "Video/ExportOptions/SafeTruncation.h"

namespace tw {

std::int64_t ProExportSource::estimatedBytes(std::int64_t videoBitrate) const {
    const double audio = hasAudio ? audioBitsPerSecond.value_or(kAssumedAudioBitsPerSecond) : 0.0;
    return truncatedInt64((static_cast<double>(videoBitrate) + audio) * duration * 0.125);
}

} // namespace tw
