#pragma once

#include "Video/ExportOptions/ExportSizeRules.h"
#include "Video/ExportOptions/ProExportCapabilities.h"

#include <functional>

namespace tw {

// What the machine's encoders accept, as the batch plans need it. Both are
// asked lazily: probing the real encoders takes seconds, and a batch of photos
// never needs them.
struct BatchExportEncoders {
    std::function<ProExportCapabilities()> capabilities;
    ExportSizeRules sizes;

    // The video engine's shared probe.
    static BatchExportEncoders machine();
};

} // namespace tw
