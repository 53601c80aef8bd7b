#pragma once

#include "Stabilization/FrameMotion.h"

#include <functional>
#include <mutex>
#include <optional>

namespace tw {

// The registration estimate of one frame pair, computed once by whichever
// asks first: the vision queue that was handed the work, or the driver that
// needs the answer now. Every resolve returns that one value; a late caller
// waits for the computation to finish rather than seeing a half-set value or
// starting a second one.
class VisionResult {
public:
    using Compute = std::function<std::optional<FrameMotion>()>;

    explicit VisionResult(Compute compute) : compute_(std::move(compute)) {}
    VisionResult(const VisionResult&) = delete;
    VisionResult& operator=(const VisionResult&) = delete;

    // Computes the value if nobody has yet, then returns it. Safe from any
    // number of threads at once.
    std::optional<FrameMotion> resolve();

private:
    std::once_flag once_;
    Compute compute_;
    // Written only inside the once-call; readable after it completes.
    std::optional<FrameMotion> value_;
};

} // namespace tw
