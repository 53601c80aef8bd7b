#pragma once

#include "Persistence/Records/SharedImage.h"
#include "Platform/Foundation/UUID.h"

#include <vector>

namespace tw {

// One member as the batch strip shows it.
struct BatchStripClip {
    UUID id;
    SharedImage thumbnail; // the project's preview, else its resized still
    bool isVideo = false;
    bool isCurrent = false;
    bool isCover = false;
    bool hasOwnLook = false; // keeps its own look while the batch follows one

    friend bool operator==(const BatchStripClip&, const BatchStripClip&) = default;
};

// The batch strip, reel and grid: the members in batch order and the sync switch.
struct BatchStripState {
    std::vector<BatchStripClip> clips;
    bool syncLook = false;

    friend bool operator==(const BatchStripState&, const BatchStripState&) = default;
};

} // namespace tw
