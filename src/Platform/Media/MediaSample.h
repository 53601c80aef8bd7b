#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/FormatDescription.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

// One compressed sample as the track stores it, with its timing on the track's
// timeline; what pass-through outputs hand out and pass-through inputs take.
struct MediaSample {
    MediaTime presentationTime = MediaTime::invalid;
    MediaTime decodeTime = MediaTime::invalid;
    MediaTime duration = MediaTime::invalid;
    bool isSync = true;
    std::vector<std::uint8_t> data;
    // The description the data is coded in; shared by all samples of a track.
    std::shared_ptr<const FormatDescription> format;
};

} // namespace tw
