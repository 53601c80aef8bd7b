#pragma once

#include "Platform/Image/UnaryImageRenderingFilter.h"

namespace tw {

// The highlights tool: brightens (positive) or recovers (negative) the
// highlights by up to one stop. "amount" -1...1; kernel "HighlightAdjustFragment".
class MTIHighlightAdjustFilter : public UnaryImageRenderingFilter {
public:
    MTIHighlightAdjustFilter();

    float amount = 0;

    std::string fragmentFunctionName() const override;
    KernelParams parameters() const override;
};

} // namespace tw
