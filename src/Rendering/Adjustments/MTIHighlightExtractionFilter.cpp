/*
 * The two public fields are read afresh on each call to parameters(), so a changed threshold or
 * softness shows up in the next set handed out.
 */
#include "Rendering/Adjustments/MTIHighlightExtractionFilter.h"

#include "Rendering/Adjustments/AdjustmentKernels.h"

namespace tw {

MTIHighlightExtractionFilter::MTIHighlightExtractionFilter() { registerAdjustmentKernels(); }

std::string MTIHighlightExtractionFilter::fragmentFunctionName() const { return kernel::highlightExtraction; }

KernelParams MTIHighlightExtractionFilter::parameters() const {
    return {{"threshold", threshold}, {"softness", softness}};
}

} // namespace tw
