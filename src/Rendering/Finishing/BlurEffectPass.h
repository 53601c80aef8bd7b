#pragma once

#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/KernelRegistry.h"

#include <cstdint>

namespace tw::finishing {

// One pass of "blur_effect_fragment" as read from its parameters, with what
// every pixel shares worked out once: each tap's offset along the path in units
// of the fade (tj / m), and for spins the sine and cosine of that offset (the
// taps' angles at full strength).
struct BlurEffectPass {
    std::int32_t mode;
    float cx, cy, dx, dy, aspect, step, inner, outer;
    float weights[8]; // normalised to sum 1
    float along[8];
    float cosine[8], sine[8];

    // False when a parameter is not finite, the weights do not sum above 0 or
    // the aspect ratio is not positive (the pass then copies its input).
    static bool read(const KernelParams& params, BlurEffectPass& pass);
};

// The fade toward the unblurred area at `distance` from the centre.
float blurFade(const BlurEffectPass& pass, float distance);

// `count` output pixels of row y from column x, portable and (only where
// finishingAvx2Available()) AVX2; the two agree within float rounding.
void blurSpanPortable(const BlurEffectPass& pass, const KernelInput& input, ImageSize size, int x, int y, int count,
                      float* out);
void blurSpanAvx2(const BlurEffectPass& pass, const KernelInput& input, ImageSize size, int x, int y, int count,
                  float* out);

} // namespace tw::finishing
