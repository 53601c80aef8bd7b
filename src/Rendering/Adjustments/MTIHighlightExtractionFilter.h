#pragma once

#include "Platform/Image/UnaryImageRenderingFilter.h"

namespace tw {

// The picture kept only where its luminance passes a soft threshold.
// "threshold" and "softness"; kernel "HighlightExtractionFragment".
class MTIHighlightExtractionFilter : public UnaryImageRenderingFilter {
public:
    MTIHighlightExtractionFilter();

    float threshold = 0.55f;
    float softness = 0.3f;

    std::string fragmentFunctionName() const override;
    KernelParams parameters() const override;
};

} // namespace tw
