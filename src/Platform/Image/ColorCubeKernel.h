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

// The cube's kernel over a span of pixels: the AVX-512 version where the CPU
// has it, else the AVX2 one where it has that.
void colorCubeSpan(const ColorCubePayload& cube, const float* in, float* out, int count);
// The portable version, the AVX2 one and the AVX-512 one (each only where
// available), for tests that compare them. The AVX-512 one gives the AVX2
// one's floats.
void colorCubeSpanPortable(const ColorCubePayload& cube, const float* in, float* out, int count);
bool colorCubeSpanAvx2Available();
void colorCubeSpanAvx2(const ColorCubePayload& cube, const float* in, float* out, int count);
bool colorCubeSpanAvx512Available();
void colorCubeSpanAvx512(const ColorCubePayload& cube, const float* in, float* out, int count);
// The AVX2 kernel over channel blocks (PointBlockKernel, KernelRegistry.h), the
// same floats as colorCubeSpanAvx2; false, writing nothing, where the cube's
// curves take the portable kernel.
bool colorCubeBlocksAvx2(const ColorCubePayload& cube, const float* in, float* out, int count);

} // namespace tw
