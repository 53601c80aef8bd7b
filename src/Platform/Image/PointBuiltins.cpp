#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/SimdFloat4.h"

#include <cstring>

#if defined(__x86_64__)
#include "Platform/Image/Avx2Channels.h"

#include <immintrin.h>

// The four-pixel rows, run only where cpuHasAvx512().
#define TW_POINT_AVX512 __attribute__((target("avx512f")))
#if defined(TW_POINT_EMULATE_AVX512)
// One test program only: the four-pixel rows on an exact emulation over AVX2.
#include "Avx512Emulation.h"
#undef TW_POINT_AVX512
#define TW_POINT_AVX512 __attribute__((target("avx2,fma")))
#endif
#endif

namespace tw {

namespace {

void exposurePixels(const float* in, float* out, int first, int count, float gain) {
    const simd::Float4 scale{gain, gain, gain, 1.0f};
    for (int i = first; i < count; ++i) simd::store(out + 4 * i, simd::load(in + 4 * i) * scale);
}

#if defined(__x86_64__)
// Four or two pixels per product: the same single multiply per value (alpha by
// 1, exactly), so every path gives the same floats.
TW_POINT_AVX512 int exposureAvx512(const float* in, float* out, int count, float gain) {
    const __m512 scale = _mm512_setr_ps(gain, gain, gain, 1, gain, gain, gain, 1, gain, gain, gain, 1, gain, gain, gain, 1);
    int i = 0;
    for (; i + 4 <= count; i += 4) _mm512_storeu_ps(out + 4 * i, _mm512_mul_ps(_mm512_loadu_ps(in + 4 * i), scale));
    return i;
}

__attribute__((target("avx2"))) int exposureAvx2(const float* in, float* out, int count, float gain) {
    const __m256 scale = _mm256_setr_ps(gain, gain, gain, 1, gain, gain, gain, 1);
    int i = 0;
    for (; i + 2 <= count; i += 2) _mm256_storeu_ps(out + 4 * i, _mm256_mul_ps(_mm256_loadu_ps(in + 4 * i), scale));
    return i;
}
#endif

// exposure: rgb * 2^ev in linear light, alpha kept.
void exposureSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                  const void* payload) {
    const float gain = static_cast<const ExposurePayload*>(payload)->gain;
    int done = 0;
#if defined(__x86_64__)
    if (cpuHasAvx512())
        done = exposureAvx512(in[0], out, count, gain);
    else if (cpuHasAvx2Fma())
        done = exposureAvx2(in[0], out, count, gain);
#endif
    exposurePixels(in[0], out, done, count, gain);
}

void colorMatrixPixels(const ColorMatrixPayload& m, const float* in, float* out, int first, int count) {
    simd::Float4 c[4];
    for (int k = 0; k < 4; ++k) c[k] = simd::load(m.columns[static_cast<std::size_t>(k)].data());
    const simd::Float4 bias = simd::load(m.bias.data());
    for (int i = first; i < count; ++i) {
        const float* p = in + 4 * i;
        simd::store(out + 4 * i, c[0] * p[0] + c[1] * p[1] + c[2] * p[2] + c[3] * p[3] + bias);
    }
}

void sourceOverPixels(const float* f, const float* b, float* out, int first, int count) {
    for (int i = first; i < count; ++i) {
        const float fa = f[4 * i + 3];
        const float bw = b[4 * i + 3] * (1.0f - fa);
        const float a = fa + bw;
        const simd::Float4 premultiplied = simd::load(f + 4 * i) * fa + simd::load(b + 4 * i) * bw;
        simd::Float4 result = a != 0.0f ? premultiplied * (1.0f / a) : simd::splat(0.0f);
        result[3] = a;
        simd::store(out + 4 * i, result);
    }
}

#if defined(__x86_64__)
// Two pixels per register, each channel's value spread over its pixel's lanes:
// the portable products and sums in the portable order, and no fused
// multiply-add (the target has none), so both paths give the same floats.
__attribute__((target("avx2"))) int colorMatrixAvx2(const ColorMatrixPayload& m, const float* in, float* out, int count) {
    __m256 c[4];
    for (int k = 0; k < 4; ++k) c[k] = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(m.columns[static_cast<std::size_t>(k)].data()));
    const __m256 bias = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(m.bias.data()));
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m256 p = _mm256_loadu_ps(in + 4 * i);
        __m256 sum = _mm256_add_ps(_mm256_mul_ps(c[0], _mm256_permute_ps(p, 0x00)), _mm256_mul_ps(c[1], _mm256_permute_ps(p, 0x55)));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(c[2], _mm256_permute_ps(p, 0xAA)));
        sum = _mm256_add_ps(sum, _mm256_mul_ps(c[3], _mm256_permute_ps(p, 0xFF)));
        _mm256_storeu_ps(out + 4 * i, _mm256_add_ps(sum, bias));
    }
    return i;
}

// Over a front of alpha 1 (a look at full strength over an opaque picture) the
// formula loses its division: 1 - Fa is +0, so a = 1 + bw is 1 (or NaN where
// the back's alpha is not finite, and then the colour is NaN already), and
// dividing by it changes nothing. The remaining operations are the general
// path's, in its order, so the floats are the same bit for bit. Each pair of
// pixels takes that form when both fronts are opaque, in the same loop: a scan
// of the span for opaque fronts first read every front twice.
__attribute__((target("avx2"))) int sourceOverAvx2(const float* f, const float* b, float* out, int count) {
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 zero = _mm256_setzero_ps();
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const __m256 front = _mm256_loadu_ps(f + 4 * i), back = _mm256_loadu_ps(b + 4 * i);
        if ((_mm256_movemask_ps(_mm256_cmp_ps(front, one, _CMP_EQ_OQ)) & 0x88) == 0x88) {
            const __m256 bw = _mm256_mul_ps(_mm256_permute_ps(back, 0xFF), zero);
            const __m256 premultiplied = _mm256_add_ps(front, _mm256_mul_ps(back, bw));
            _mm256_storeu_ps(out + 4 * i, _mm256_blend_ps(premultiplied, _mm256_add_ps(one, bw), 0x88));
            continue;
        }
        const __m256 fa = _mm256_permute_ps(front, 0xFF);
        const __m256 bw = _mm256_mul_ps(_mm256_permute_ps(back, 0xFF), _mm256_sub_ps(one, fa));
        const __m256 a = _mm256_add_ps(fa, bw);
        const __m256 premultiplied = _mm256_add_ps(_mm256_mul_ps(front, fa), _mm256_mul_ps(back, bw));
        // a != 0 as the portable comparison reads it: true for NaN.
        const __m256 covered = _mm256_cmp_ps(a, zero, _CMP_NEQ_UQ);
        const __m256 colour = _mm256_and_ps(covered, _mm256_mul_ps(premultiplied, _mm256_div_ps(one, a)));
        _mm256_storeu_ps(out + 4 * i, _mm256_blend_ps(colour, a, 0x88));
    }
    return i;
}

// GCC 12's AVX-512 intrinsics start some results from a deliberately
// undefined register, which it then warns is used uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The same on four pixels a register, the form picked per four; the
// explicitly rounded operations keep the compiler from fusing a product into
// a sum, as the AVX2 rows' target without FMA does.
TW_POINT_AVX512 int sourceOverAvx512(const float* f, const float* b, float* out, int count) {
    constexpr int kRound = _MM_FROUND_CUR_DIRECTION;
    constexpr __mmask16 kAlpha = 0x8888;
    const __m512 one = _mm512_set1_ps(1.0f);
    const __m512 zero = _mm512_setzero_ps();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m512 front = _mm512_loadu_ps(f + 4 * i), back = _mm512_loadu_ps(b + 4 * i);
        if ((_mm512_cmp_ps_mask(front, one, _CMP_EQ_OQ) & kAlpha) == kAlpha) {
            const __m512 bw = _mm512_mul_round_ps(_mm512_permute_ps(back, 0xFF), zero, kRound);
            const __m512 premultiplied = _mm512_add_round_ps(front, _mm512_mul_round_ps(back, bw, kRound), kRound);
            _mm512_storeu_ps(out + 4 * i, _mm512_mask_blend_ps(kAlpha, premultiplied, _mm512_add_round_ps(one, bw, kRound)));
            continue;
        }
        const __m512 fa = _mm512_permute_ps(front, 0xFF);
        const __m512 bw = _mm512_mul_round_ps(_mm512_permute_ps(back, 0xFF), _mm512_sub_round_ps(one, fa, kRound), kRound);
        const __m512 a = _mm512_add_round_ps(fa, bw, kRound);
        const __m512 premultiplied =
            _mm512_add_round_ps(_mm512_mul_round_ps(front, fa, kRound), _mm512_mul_round_ps(back, bw, kRound), kRound);
        const __mmask16 covered = _mm512_cmp_ps_mask(a, zero, _CMP_NEQ_UQ);
        const __m512 colour =
            _mm512_maskz_mov_ps(covered, _mm512_mul_round_ps(premultiplied, _mm512_div_round_ps(one, a, kRound), kRound));
        _mm512_storeu_ps(out + 4 * i, _mm512_mask_blend_ps(kAlpha, colour, a));
    }
    return i;
}
#pragma GCC diagnostic pop
#endif

// Colour matrix on non-premultiplied RGBA: each output channel is the dot
// product of its row vector with the input pixel, plus its bias.
void colorMatrixSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                     const void* payload) {
    const auto& m = *static_cast<const ColorMatrixPayload*>(payload);
    int done = 0;
#if defined(__x86_64__)
    if (cpuHasAvx2Fma()) done = colorMatrixAvx2(m, in[0], out, count);
#endif
    colorMatrixPixels(m, in[0], out, done, count);
}

// Porter-Duff source over on non-premultiplied inputs:
//   a = Fa + Ba (1 - Fa);  rgb = (F.rgb Fa + B.rgb Ba (1 - Fa)) / a  (0 where a is 0).
void sourceOverSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&,
                    const void*) {
    int done = 0;
#if defined(__x86_64__)
    if (cpuHasAvx512()) done = sourceOverAvx512(in[0], in[1], out, count);
    if (cpuHasAvx2Fma()) done += sourceOverAvx2(in[0] + 4 * done, in[1] + 4 * done, out + 4 * done, count - done);
#endif
    sourceOverPixels(in[0], in[1], out, done, count);
}

#if defined(__x86_64__)
// The same kernels over channel blocks (ChannelBlocks.h), each value through
// the RGBA paths' operations in their order (no fused multiply-add either):
// the same floats. Alpha goes through the exposure's product by 1 too, which
// quiets a signalling NaN as the RGBA path does.
__attribute__((target("avx2"))) bool exposureBlocks(const float* const* in, float* out, int count, int, int, ImageSize,
                                                    const KernelParams&, const void* payload) {
    const __m256 gain = _mm256_set1_ps(static_cast<const ExposurePayload*>(payload)->gain), one = _mm256_set1_ps(1.0f);
    for (int i = 0; i < count; i += 8) {
        const float* p = in[0] + 4 * i;
        float* o = out + 4 * i;
        for (int c = 0; c < 24; c += 8) _mm256_storeu_ps(o + c, _mm256_mul_ps(_mm256_loadu_ps(p + c), gain));
        _mm256_storeu_ps(o + 24, _mm256_mul_ps(_mm256_loadu_ps(p + 24), one));
    }
    return true;
}

__attribute__((target("avx2"))) bool colorMatrixBlocks(const float* const* in, float* out, int count, int, int,
                                                       ImageSize, const KernelParams&, const void* payload) {
    const auto& m = *static_cast<const ColorMatrixPayload*>(payload);
    for (int i = 0; i < count; i += 8) {
        const float* p = in[0] + 4 * i;
        float* o = out + 4 * i;
        const __m256 v[4] = {_mm256_loadu_ps(p), _mm256_loadu_ps(p + 8), _mm256_loadu_ps(p + 16), _mm256_loadu_ps(p + 24)};
        for (std::size_t c = 0; c < 4; ++c) {
            __m256 k[4];
            for (std::size_t j = 0; j < 4; ++j) k[j] = _mm256_set1_ps(m.columns[j][c]);
            __m256 sum = _mm256_add_ps(_mm256_mul_ps(k[0], v[0]), _mm256_mul_ps(k[1], v[1]));
            sum = _mm256_add_ps(sum, _mm256_mul_ps(k[2], v[2]));
            sum = _mm256_add_ps(sum, _mm256_mul_ps(k[3], v[3]));
            _mm256_storeu_ps(o + 8 * c, _mm256_add_ps(sum, _mm256_set1_ps(m.bias[c])));
        }
    }
    return true;
}

// sourceOverAvx2 takes its opaque form for a pair of pixels (2k, 2k + 1, in
// lanes k and 4 + k here) whose fronts are both opaque, and the general one
// for the rest and for the last pixel of an odd count.
__attribute__((target("avx2"))) bool sourceOverBlocks(const float* const* in, float* out, int count, int, int,
                                                      ImageSize, const KernelParams&, const void*) {
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    for (int i = 0; i < count; i += 8) {
        const float* f = in[0] + 4 * i;
        const float* b = in[1] + 4 * i;
        float* o = out + 4 * i;
        const __m256 fa = _mm256_loadu_ps(f + 24), ba = _mm256_loadu_ps(b + 24);
        const __m256 opaque = _mm256_cmp_ps(fa, one, _CMP_EQ_OQ);
        __m256 pairs = _mm256_and_ps(opaque, _mm256_permute2f128_ps(opaque, opaque, 0x01));
        if (count - i < 8) pairs = _mm256_and_ps(pairs, avx2::lanesBelow((count - i) & ~1));
        const int pairLanes = _mm256_movemask_ps(pairs);
        // The opaque form: bw = Ba 0, colour F + B bw, alpha 1 + bw.
        const __m256 bwOpaque = _mm256_mul_ps(ba, zero);
        if (pairLanes == 0xFF) {
            for (int c = 0; c < 24; c += 8)
                _mm256_storeu_ps(o + c, _mm256_add_ps(_mm256_loadu_ps(f + c), _mm256_mul_ps(_mm256_loadu_ps(b + c), bwOpaque)));
            _mm256_storeu_ps(o + 24, _mm256_add_ps(one, bwOpaque));
            continue;
        }
        const __m256 bw = _mm256_mul_ps(ba, _mm256_sub_ps(one, fa));
        const __m256 a = _mm256_add_ps(fa, bw);
        const __m256 covered = _mm256_cmp_ps(a, zero, _CMP_NEQ_UQ);
        const __m256 inverse = _mm256_div_ps(one, a);
        for (int c = 0; c < 24; c += 8) {
            const __m256 fc = _mm256_loadu_ps(f + c), bc = _mm256_loadu_ps(b + c);
            const __m256 premultiplied = _mm256_add_ps(_mm256_mul_ps(fc, fa), _mm256_mul_ps(bc, bw));
            const __m256 general = _mm256_and_ps(covered, _mm256_mul_ps(premultiplied, inverse));
            const __m256 opaqueForm = _mm256_add_ps(fc, _mm256_mul_ps(bc, bwOpaque));
            _mm256_storeu_ps(o + c, _mm256_blendv_ps(general, opaqueForm, pairs));
        }
        _mm256_storeu_ps(o + 24, _mm256_blendv_ps(a, _mm256_add_ps(one, bwOpaque), pairs));
    }
    return true;
}
#endif

void stepSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams&, const void*) {
    std::memcpy(out, in[0], static_cast<std::size_t>(count) * 4 * sizeof(float));
}

} // namespace

void registerPointBuiltins(KernelRegistry& registry) {
#if defined(__x86_64__)
    registry.registerPointKernel(builtin::exposure, exposureSpan, {exposureBlocks});
    registry.registerPointKernel(builtin::colorMatrix, colorMatrixSpan, {colorMatrixBlocks});
    registry.registerPointKernel(builtin::sourceOver, sourceOverSpan, {sourceOverBlocks});
#else
    registry.registerPointKernel(builtin::exposure, exposureSpan);
    registry.registerPointKernel(builtin::colorMatrix, colorMatrixSpan);
    registry.registerPointKernel(builtin::sourceOver, sourceOverSpan);
#endif
    registry.registerPointKernel(builtin::step, stepSpan);
}

} // namespace tw
