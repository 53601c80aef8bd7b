#pragma once

#include "Platform/Image/UnaryImageRenderingFilter.h"

namespace tw {

// The glitch tool's TV look: torn bands, a red/blue split and scanlines, all
// growing with "intensity" (0...10); kernel "TVFragment".
class TVFilter : public UnaryImageRenderingFilter {
public:
    TVFilter();

    float intensity = 0;

    std::string fragmentFunctionName() const override;
    KernelParams parameters() const override;
};

} // namespace tw
