/*
 * Names the highlight adjustment kernel and hands it the current amount; the constructor registers
 * the kernels before either is asked for.
 */
#include "Rendering/Adjustments/MTIHighlightAdjustFilter.h"

#include "Rendering/Adjustments/AdjustmentKernels.h"

namespace tw {

MTIHighlightAdjustFilter::MTIHighlightAdjustFilter() { registerAdjustmentKernels(); }

std::string MTIHighlightAdjustFilter::fragmentFunctionName() const { return kernel::highlightAdjust; }

KernelParams MTIHighlightAdjustFilter::parameters() const { return {{"amount", amount}}; }

} // namespace tw
