#pragma once

#include "Platform/Image/ImageTypes.h"

#include <array>

namespace tw {

class KernelRegistry;

// Names of the built-in nodes (the framework's and Core Image's own filters).
namespace builtin {
inline constexpr const char* exposure = "exposure";
inline constexpr const char* colorMatrix = "CIColorMatrix";
inline constexpr const char* sourceOver = "CISourceOverCompositing";
inline constexpr const char* colorCube = "CIColorCubeWithColorSpace";
inline constexpr const char* gaussianBlur = "CIGaussianBlur";
inline constexpr const char* lanczosScale = "CILanczosScaleTransform";
inline constexpr const char* resample = "resample";
inline constexpr const char* perspectiveWarp = "perspectiveWarp";
// The pass-through a Core Image step renders as (its body's result at the step's size).
inline constexpr const char* step = "ciStep";
} // namespace builtin

// Prepared constants the built-in kernels read through the node's payload, so a
// render never re-derives them from the named parameters.
struct ExposurePayload {
    float gain = 1.0f; // 2^ev
};

struct ColorMatrixPayload {
    // out = columns[0] * r + columns[1] * g + columns[2] * b + columns[3] * a + bias
    std::array<Float4, 4> columns{};
    Float4 bias{};
};

// Registers the built-ins above; the registry does it once, on first use.
void registerBuiltinKernels(KernelRegistry& registry);
void registerPointBuiltins(KernelRegistry& registry);
void registerColorCubeKernel(KernelRegistry& registry);
void registerNeighbourhoodBuiltins(KernelRegistry& registry);

} // namespace tw
