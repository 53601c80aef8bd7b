#pragma once

namespace tw {

enum class DJIDetectError {
    notAnMP4,            // no top-level "moov" box
    noDJMDTrack,         // no track carries drone metadata with at least one sample
    malformedContainer,  // a metadata track was found but its sample tables cannot be used
};

const char* djiDetectErrorName(DJIDetectError error);

} // namespace tw
