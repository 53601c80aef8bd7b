#pragma once

#include "Persistence/Records/SharedImage.h"

#include <optional>

namespace tw {

// A clip's plain thumbnail and its length.
struct VideoPreview {
    SharedImage thumbnail;
    std::optional<double> duration; // seconds; none when it could not be read
};

} // namespace tw
