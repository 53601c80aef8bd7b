#pragma once

#include "Platform/Image/ImageTypes.h"
#include "Rendering/Masks/LocalAdjustments.h"

namespace tw {

// The adjustment parameters both local kernels share: "adjA", "adjB", "adjC",
// "tint0", "tint1", "tint2".
inline KernelParams localAdjustParams(const LocalAdjustmentUniforms& u) {
    return {{"adjA", u.adjA}, {"adjB", u.adjB}, {"adjC", u.adjC},
            {"tint0", u.tint[0]}, {"tint1", u.tint[1]}, {"tint2", u.tint[2]}};
}

} // namespace tw
