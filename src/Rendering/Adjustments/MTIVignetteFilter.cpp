/*
 * Packs amount and radius, in that order, into the single two-float parameter that the kernel
 * unpacks and clamps.
 */
#include "Rendering/Adjustments/MTIVignetteFilter.h"

#include "Rendering/Adjustments/AdjustmentKernels.h"

namespace tw {

MTIVignetteFilter::MTIVignetteFilter() { registerAdjustmentKernels(); }

std::string MTIVignetteFilter::fragmentFunctionName() const { return kernel::vignette; }

KernelParams MTIVignetteFilter::parameters() const { return {{"params", Float2{amount, radius}}}; }

} // namespace tw
