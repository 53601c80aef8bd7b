#include "Platform/Image/ColorCubeKernel.h"

#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/SimdFloat4.h"

namespace tw {

namespace {

// Encoding into and out of the cube's space, chosen at compile time so the
// per-pixel loop carries no branch or call on the space.
struct LinearTransfer {
    float encode(float v) const { return v; }
    float decode(float v) const { return v; }
};

struct TableTransfer {
    const color::FastTransfer& curve;
    float encode(float v) const { return curve.encode(v); }
    float decode(float v) const { return curve.decode(v); }
};

// Cell index and position inside it along one axis. Clamping the index to the
// last cell while keeping the raw position makes the fraction leave 0...1 past
// the lattice, which extrapolates along the edge cell's gradient; without
// extrapolation the position is clamped to the lattice first. NaN goes to 0.
struct Axis {
    int offset;
    float fraction;
};

template <bool Extrapolate>
inline Axis locate(float encoded, float scale, float lastCell, float lastNode) {
    float position = encoded * scale;
    if constexpr (!Extrapolate) position = position > 0.0f ? (position < lastNode ? position : lastNode) : 0.0f;
    const float clamped = position > 0.0f ? (position < lastCell ? position : lastCell) : 0.0f;
    const int cell = static_cast<int>(clamped);
    return {cell, position - static_cast<float>(cell)};
}

template <bool Extrapolate, class Transfer>
void lookup(const ColorCubePayload& cube, const Transfer& transfer, const float* in, float* out, int count) {
    const float* table = cube.table->data();
    const int n = cube.dimension;
    const float scale = static_cast<float>(n - 1);
    const float lastCell = static_cast<float>(n - 2);
    const std::size_t greenStride = static_cast<std::size_t>(n) * 4;
    const std::size_t blueStride = greenStride * static_cast<std::size_t>(n);
    for (int i = 0; i < count; ++i) {
        const float* p = in + 4 * i;
        const Axis r = locate<Extrapolate>(transfer.encode(p[0]), scale, lastCell, scale);
        const Axis g = locate<Extrapolate>(transfer.encode(p[1]), scale, lastCell, scale);
        const Axis b = locate<Extrapolate>(transfer.encode(p[2]), scale, lastCell, scale);
        const float* c = table + static_cast<std::size_t>(r.offset) * 4 + static_cast<std::size_t>(g.offset) * greenStride +
                         static_cast<std::size_t>(b.offset) * blueStride;
        using simd::load;
        using simd::lerp;
        const simd::Float4 near = lerp(lerp(load(c), load(c + 4), r.fraction),
                                       lerp(load(c + greenStride), load(c + greenStride + 4), r.fraction), g.fraction);
        const float* f = c + blueStride;
        const simd::Float4 far = lerp(lerp(load(f), load(f + 4), r.fraction),
                                      lerp(load(f + greenStride), load(f + greenStride + 4), r.fraction), g.fraction);
        const simd::Float4 v = lerp(near, far, b.fraction);
        float* o = out + 4 * i;
        o[0] = transfer.decode(v[0]);
        o[1] = transfer.decode(v[1]);
        o[2] = transfer.decode(v[2]);
        o[3] = v[3] * p[3];
    }
}

template <class Transfer>
void lookup(const ColorCubePayload& cube, const Transfer& transfer, const float* in, float* out, int count) {
    if (cube.extrapolate)
        lookup<true>(cube, transfer, in, out, count);
    else
        lookup<false>(cube, transfer, in, out, count);
}

void colorCubeKernel(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                     const void* payload) {
    colorCubeSpan(*static_cast<const ColorCubePayload*>(payload), in[0], out, count);
}

bool colorCubeBlocks(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                     const void* payload) {
    return colorCubeSpanAvx2Available() &&
           colorCubeBlocksAvx2(*static_cast<const ColorCubePayload*>(payload), in[0], out, count);
}

} // namespace

// Per pixel: encode r, g, b into the cube's space; trilinear interpolation in the
// N³ lattice (red fastest); decode the result back to linear; alpha is the
// table's alpha times the input's (our tables carry 1, so alpha passes through).
void colorCubeSpanPortable(const ColorCubePayload& cube, const float* in, float* out, int count) {
    if (cube.colorSpace == ColorSpace::extendedLinearSRGB)
        lookup(cube, LinearTransfer{}, in, out, count);
    else
        lookup(cube, TableTransfer{color::FastTransfer::forSpace(cube.colorSpace)}, in, out, count);
}

void colorCubeSpan(const ColorCubePayload& cube, const float* in, float* out, int count) {
    if (colorCubeSpanAvx512Available())
        colorCubeSpanAvx512(cube, in, out, count);
    else if (colorCubeSpanAvx2Available())
        colorCubeSpanAvx2(cube, in, out, count);
    else
        colorCubeSpanPortable(cube, in, out, count);
}

void registerColorCubeKernel(KernelRegistry& registry) {
    registry.registerPointKernel(builtin::colorCube, colorCubeKernel, {colorCubeBlocks});
}

} // namespace tw
