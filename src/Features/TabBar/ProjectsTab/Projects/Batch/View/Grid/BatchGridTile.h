#pragma once

#include "Persistence/Records/SharedImage.h"

#include <optional>
#include <string>

namespace tw {

// What one grid cell shows. Pictures compare by object, so a re-rendered
// thumbnail counts as a change even when it looks the same.
struct BatchGridTile {
    SharedImage image;
    std::optional<double> length; // seconds; none for photos
    bool hasOwnLook = false;      // the batch links its looks and this item keeps its own
    bool isSelecting = false;
    bool isPicked = false;
    std::string label; // the spoken description

    friend bool operator==(const BatchGridTile&, const BatchGridTile&) = default;
};

} // namespace tw
