#pragma once

#include "Platform/Image/UnaryImageRenderingFilter.h"

namespace tw {

// The vignette tool. A positive `amount` (up to 1) darkens the corners, a
// negative one lightens them; the centre stays as it is. `radius` (0...1) is how
// much of the picture around the centre is left clear. Sent as "params" =
// (amount, radius) to kernel "VignetteFragment".
class MTIVignetteFilter : public UnaryImageRenderingFilter {
public:
    MTIVignetteFilter();

    float amount = 0;
    float radius = 0.5f;

    std::string fragmentFunctionName() const override;
    KernelParams parameters() const override;
};

} // namespace tw
