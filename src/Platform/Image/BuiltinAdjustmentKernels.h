#pragma once

#include "Platform/Image/ImageTypes.h"

#include <array>
#include <vector>

namespace tw {

class KernelRegistry;

// A prepared 3x3 colour matrix for the point kernels: out.rgb = columns[0] * r +
// columns[1] * g + columns[2] * b (fourth lanes 0), alpha kept.
struct Matrix3Payload {
    std::array<Float4, 3> columns{};
};

// out.rgb = columns[0] * r + columns[1] * g + columns[2] * b for `count` RGBA
// pixels (fourth lanes of the columns 0), alpha kept: the matrix kernels' loop.
void matrix3Pixels(const std::array<Float4, 3>& columns, const float* in, float* out, int count);
// The same over channel blocks (ChannelBlocks.h), the same floats; only where cpuHasAvx2Fma().
void matrix3Blocks(const std::array<Float4, 3>& columns, const float* in, float* out, int count);

// The prepared Gaussian of a luminance sharpening node: taps -reach ... reach,
// normalised, and the weight of the detail it adds (negative to soften).
struct SharpenPayload {
    int reach = 0;
    std::vector<float> taps;
    float detailWeight = 0;
};

// The colour built-ins of BuiltinAdjustments.h; registered once, on first use.
void registerAdjustmentBuiltins();
void registerAdjustmentPointBuiltins(KernelRegistry& registry);
void registerSharpenLuminanceKernel(KernelRegistry& registry);

} // namespace tw
