/*
 * Runs the held computation on the first call and answers later ones from the kept value.
 */
#include "Stabilization/VisionResult.h"

namespace tw {

const VisionResult::Value& VisionResult::resolve() {
    std::call_once(once_, [this] {
        Compute compute = std::move(compute_);
        compute_ = nullptr;
        if (compute) value_ = compute();
    });
    return value_;
}

} // namespace tw
