#pragma once

#include "Platform/Media/MediaReader.h"

#include <mutex>

namespace tw {

struct MediaReaderOutput::Shared {
    std::mutex lock;
    MediaReaderStatus status = MediaReaderStatus::unknown;
    std::optional<MediaError> error;
    int outputCount = 0;
    int drainedOutputs = 0;
};

} // namespace tw
