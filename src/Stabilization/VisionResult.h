#pragma once

#include "Stabilization/FrameMotion.h"
#include "Stabilization/OnceResult.h"

#include <optional>

namespace tw {

// The registration estimate of one frame pair, computed once by whichever
// asks first: the vision queue that was handed the work, or the driver that
// needs the answer now.
using VisionResult = OnceResult<std::optional<FrameMotion>>;

} // namespace tw
