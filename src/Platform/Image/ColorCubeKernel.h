#pragma once

#include "Platform/Image/ImageTypes.h"

#include <memory>
#include <vector>

namespace tw {

// What a colour-cube node carries to its kernel: the shared table and the
// constants of one lookup.
struct ColorCubePayload {
    std::shared_ptr<const std::vector<float>> table; // N³ RGBA, red fastest
    int dimension = 0;
    bool extrapolate = true;
    ColorSpace colorSpace = ColorSpace::itur709;
};

// The cube's kernel over a span of pixels: the AVX2 version where the CPU has it.
void colorCubeSpan(const ColorCubePayload& cube, const float* in, float* out, int count);
// The portable version, and the AVX2 one (only where available), for tests that compare them.
void colorCubeSpanPortable(const ColorCubePayload& cube, const float* in, float* out, int count);
bool colorCubeSpanAvx2Available();
void colorCubeSpanAvx2(const ColorCubePayload& cube, const float* in, float* out, int count);
// The AVX2 kernel over channel blocks (PointBlockKernel, KernelRegistry.h), the
// same floats as colorCubeSpanAvx2; false, writing nothing, where the cube's
// curves take the portable kernel.
bool colorCubeBlocksAvx2(const ColorCubePayload& cube, const float* in, float* out, int count);

} // namespace tw
