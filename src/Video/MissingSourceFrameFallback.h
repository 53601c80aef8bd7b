#pragma once

#include "Platform/Image/Image.h"

#include <mutex>
#include <optional>

namespace tw {

// Keeps an export's picture going over a gap in the source: every rendered
// frame is remembered, and a request without a source frame repeats the last
// one (transparent black of the render size before the first).
class MissingSourceFrameFallback {
public:
    void remember(const Image& rendered);
    Image frame(ImageSize renderSize) const;

private:
    mutable std::mutex lock_;
    std::optional<Image> lastRendered_;
};

} // namespace tw
