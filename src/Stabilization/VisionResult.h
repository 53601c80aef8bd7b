#pragma once

#include "Stabilization/FrameMotion.h"
#include "Stabilization/Pyramid.h"

#include <functional>
#include <mutex>
#include <optional>

namespace tw {

// The vision work of one analysed frame: the tracker's pyramid of it and the
// registration estimate of the pair it ends (none for the first frame),
// computed once by whichever asks first: the vision queue that was handed the
// work, or the driver that needs the answer now. Every resolve returns that
// one value; a late caller waits for the computation to finish rather than
// seeing a half-set value or starting a second one.
class VisionResult {
public:
    struct Value {
        std::optional<FrameMotion> motion;
        std::optional<Pyramid> pyramid; // none when the frame cannot be tracked
    };
    using Compute = std::function<Value()>;

    explicit VisionResult(Compute compute) : compute_(std::move(compute)) {}
    VisionResult(const VisionResult&) = delete;
    VisionResult& operator=(const VisionResult&) = delete;

    // Computes the value if nobody has yet, then returns it. Safe from any
    // number of threads at once; the value never changes afterwards.
    const Value& resolve();

private:
    std::once_flag once_;
    Compute compute_;
    // Written only inside the once-call; readable after it completes.
    Value value_;
};

} // namespace tw
