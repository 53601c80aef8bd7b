#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/SimdFloat4.h"

#include <cstring>

namespace tw {

namespace {

// exposure: rgb * 2^ev in linear light, alpha kept.
void exposureSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                  const void* payload) {
    const float gain = static_cast<const ExposurePayload*>(payload)->gain;
    const simd::Float4 scale{gain, gain, gain, 1.0f};
    for (int i = 0; i < count; ++i) simd::store(out + 4 * i, simd::load(in[0] + 4 * i) * scale);
}

// Colour matrix on non-premultiplied RGBA: each output channel is the dot
// product of its row vector with the input pixel, plus its bias.
void colorMatrixSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                     const void* payload) {
    const auto& m = *static_cast<const ColorMatrixPayload*>(payload);
    simd::Float4 c[4];
    for (int k = 0; k < 4; ++k) c[k] = simd::load(m.columns[static_cast<std::size_t>(k)].data());
    const simd::Float4 bias = simd::load(m.bias.data());
    for (int i = 0; i < count; ++i) {
        const float* p = in[0] + 4 * i;
        simd::store(out + 4 * i, c[0] * p[0] + c[1] * p[1] + c[2] * p[2] + c[3] * p[3] + bias);
    }
}

// Porter-Duff source over on non-premultiplied inputs:
//   a = Fa + Ba (1 - Fa);  rgb = (F.rgb Fa + B.rgb Ba (1 - Fa)) / a  (0 where a is 0).
void sourceOverSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                    const void*) {
    const float* f = in[0];
    const float* b = in[1];
    for (int i = 0; i < count; ++i) {
        const float fa = f[4 * i + 3];
        const float bw = b[4 * i + 3] * (1.0f - fa);
        const float a = fa + bw;
        const simd::Float4 premultiplied = simd::load(f + 4 * i) * fa + simd::load(b + 4 * i) * bw;
        simd::Float4 result = a != 0.0f ? premultiplied * (1.0f / a) : simd::splat(0.0f);
        result[3] = a;
        simd::store(out + 4 * i, result);
    }
}

void stepSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&, const void*) {
    std::memcpy(out, in[0], static_cast<std::size_t>(count) * 4 * sizeof(float));
}

} // namespace

void registerPointBuiltins(KernelRegistry& registry) {
    registry.registerPointKernel(builtin::exposure, exposureSpan);
    registry.registerPointKernel(builtin::colorMatrix, colorMatrixSpan);
    registry.registerPointKernel(builtin::sourceOver, sourceOverSpan);
    registry.registerPointKernel(builtin::step, stepSpan);
}

} // namespace tw
