/*
 * Passes the intensity on unscaled, because the kernel itself divides by 10 and clamps to 0...1.
 */
#include "Rendering/Adjustments/TVFilter.h"

#include "Rendering/Adjustments/AdjustmentKernels.h"

namespace tw {

TVFilter::TVFilter() { registerAdjustmentKernels(); }

std::string TVFilter::fragmentFunctionName() const { return kernel::tv; }

KernelParams TVFilter::parameters() const { return {{"intensity", intensity}}; }

} // namespace tw
