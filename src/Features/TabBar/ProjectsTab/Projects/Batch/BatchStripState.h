#pragma once

#include "Persistence/Records/SharedImage.h"
#include "Platform/Foundation/UUID.h"

#include <cstdint>
#include <optional>
#include <string>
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
    // Not in the batch's own-look set; whether the batch shares a look at all
    // is the strip's `syncLook`, and the views combine the two.
    bool followsLook = true;
    std::optional<double> length; // seconds a clip plays (its trim when shorter); none for photos

    friend bool operator==(const BatchStripClip&, const BatchStripClip&) = default;
};

// The batch strip, reel and grid: the members in batch order and the sync switch.
struct BatchStripState {
    std::vector<BatchStripClip> clips;
    bool syncLook = false;
    UUID groupID;
    UUID currentID;
    bool canPasteGrade = false;
    std::optional<UUID> coverID;
    std::string itemNoun; // "photo" or "clip": picks the texts
    std::int64_t memberCount = 0; // ids in the batch, with or without a project
    bool isRenderingThumbnails = false;

    friend bool operator==(const BatchStripState&, const BatchStripState&) = default;
};

} // namespace tw
