// "filmGrainFragment" eight pixels at a time for CPUs with AVX2 and FMA; the
// maths is the portable kernel's (FilmGrainKernel.cpp). Plate positions are
// worked out for eight pixels at once; each tap then reads its four plate
// pixels as whole RGBA registers. A group holding a value the sRGB curves
// cannot answer (NaN, infinity, beyond 128) is redone by the portable kernel.
#include "Rendering/Finishing/FilmGrainPass.h"
#include "Rendering/Finishing/FinishingKernels.h"

#if defined(__x86_64__)
#include "Rendering/Finishing/Avx2Pixels.h"

#include <cmath>

namespace tw::finishing {

namespace {

using namespace avx2;

// One layer's place on the plate: the row pair is fixed for a row of output,
// the column moves with x.
struct Layer {
    float scaleU, offsetU;   // plate u = output u * scaleU + offsetU
    const float* row0;       // plate rows y0 and y1
    const float* row1;
    float ty;
};

Layer layerFor(const KernelInput& plate, float scaleU, float offsetU, float v) {
    const float py = (v - std::floor(v)) * static_cast<float>(plate.height) - 0.5f;
    const float fy = std::floor(py);
    auto wrap = [&](float i) {
        int k = static_cast<int>(std::fmin(std::fmax(i, -1.0f), static_cast<float>(plate.height)));
        if (k < 0) k += plate.height;
        if (k >= plate.height) k -= plate.height;
        return k;
    };
    return {scaleU, offsetU, plate.rgba + static_cast<std::size_t>(wrap(fy)) * plate.rowStride,
            plate.rgba + static_cast<std::size_t>(wrap(fy + 1.0f)) * plate.rowStride, py - fy};
}

// Eight bilinear taps of a layer as plate signal, in the lanes loadPixels uses.
TW_AVX2 Pixels8 sampleLayer(const Layer& layer, int plateWidth, __m256 u) {
    const __m256 pu = _mm256_fmadd_ps(u, _mm256_set1_ps(layer.scaleU), _mm256_set1_ps(layer.offsetU));
    const __m256 width = _mm256_set1_ps(static_cast<float>(plateWidth));
    const __m256 px = _mm256_sub_ps(_mm256_mul_ps(_mm256_sub_ps(pu, _mm256_floor_ps(pu)), width), _mm256_set1_ps(0.5f));
    const __m256 fx = _mm256_floor_ps(px);
    const __m256 tx = _mm256_sub_ps(px, fx);
    alignas(32) int x0[8], x1[8];
    const __m256i n = _mm256_set1_epi32(plateWidth);
    auto wrap = [&](__m256 i) TW_AVX2 {
        __m256i k = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(i, _mm256_set1_ps(-1.0f)), width));
        k = _mm256_add_epi32(k, _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), k), n));
        k = _mm256_sub_epi32(k, _mm256_andnot_si256(_mm256_cmpgt_epi32(n, k), n));
        return _mm256_slli_epi32(k, 2);
    };
    _mm256_store_si256(reinterpret_cast<__m256i*>(x0), wrap(fx));
    _mm256_store_si256(reinterpret_cast<__m256i*>(x1), wrap(_mm256_add_ps(fx, _mm256_set1_ps(1.0f))));
    const __m256 ty = _mm256_set1_ps(layer.ty), half = _mm256_set1_ps(0.5f), scale = _mm256_set1_ps(8.0f);
    // Taps i and i + 1 in the two halves of a register (each its four plate
    // floats), as loadPixels reads pairs of pixels: each half does what one
    // tap's four-float register did, so the floats are the same.
    auto pairOf = [&](int i) TW_AVX2 {
        const __m256 t = _mm256_permutevar8x32_ps(tx, _mm256_setr_epi32(i, i, i, i, i + 1, i + 1, i + 1, i + 1));
        const __m256 p00 = _mm256_loadu2_m128(layer.row0 + x0[i + 1], layer.row0 + x0[i]);
        const __m256 p10 = _mm256_loadu2_m128(layer.row0 + x1[i + 1], layer.row0 + x1[i]);
        const __m256 p01 = _mm256_loadu2_m128(layer.row1 + x0[i + 1], layer.row1 + x0[i]);
        const __m256 p11 = _mm256_loadu2_m128(layer.row1 + x1[i + 1], layer.row1 + x1[i]);
        const __m256 top = _mm256_fmadd_ps(t, _mm256_sub_ps(p10, p00), p00);
        const __m256 bottom = _mm256_fmadd_ps(t, _mm256_sub_ps(p11, p01), p01);
        return _mm256_mul_ps(_mm256_sub_ps(_mm256_fmadd_ps(ty, _mm256_sub_ps(bottom, top), top), half), scale);
    };
    // Then loadPixels's shuffles.
    const __m256 q0 = pairOf(0), q1 = pairOf(2), q2 = pairOf(4), q3 = pairOf(6);
    const __m256 t0 = _mm256_unpacklo_ps(q0, q1), t1 = _mm256_unpackhi_ps(q0, q1);
    const __m256 t2 = _mm256_unpacklo_ps(q2, q3), t3 = _mm256_unpackhi_ps(q2, q3);
    return {_mm256_shuffle_ps(t0, t2, 0x44), _mm256_shuffle_ps(t0, t2, 0xEE), _mm256_shuffle_ps(t1, t3, 0x44),
            _mm256_shuffle_ps(t1, t3, 0xEE)};
}

struct Constants {
    __m256 weightA, weightB, coarse, toe, shoulder, inverseNorm, chromaBase, chromaShadow, amplitude, flat, scaled;
};

TW_AVX2 Constants constantsOf(const FilmGrainPass& g) {
    return {_mm256_set1_ps((1.0f - g.weightB) * g.layerNorm), _mm256_set1_ps(g.weightB * g.layerNorm),
            _mm256_set1_ps(g.coarse), _mm256_set1_ps(g.toe), _mm256_set1_ps(g.shoulder), _mm256_set1_ps(g.inverseNorm),
            _mm256_set1_ps(g.chromaBase), _mm256_set1_ps(g.chromaShadow), _mm256_set1_ps(g.amplitude),
            _mm256_set1_ps(1.0f - g.textureMix), _mm256_set1_ps(2.0f * g.textureMix)};
}

struct Layers {
    Layer a, b;
    int plateWidth;
    float uStep, uStart; // output u of pixel x: uStart + x * uStep
};

TW_AVX2 bool grain8(const Constants& k, const Layers& layers, const SrgbTransfer8& srgb, int x, const float* in,
                    float* out) {
    const Pixels8 p = loadPixels(in);
    int fix = 0;
    const __m256 er = transfer(srgb.encode, p.r, fix), eg = transfer(srgb.encode, p.g, fix),
                 eb = transfer(srgb.encode, p.b, fix);
    if (fix) return false;
    const __m256 u = _mm256_fmadd_ps(_mm256_add_ps(_mm256_set1_ps(static_cast<float>(x)),
                                                   _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7)),
                                     _mm256_set1_ps(layers.uStep), _mm256_set1_ps(layers.uStart));
    const Pixels8 a = sampleLayer(layers.a, layers.plateWidth, u);
    const Pixels8 b = sampleLayer(layers.b, layers.plateWidth, u);

    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 luma = clamp01(_mm256_fmadd_ps(_mm256_set1_ps(0.2126f), er,
                                                _mm256_fmadd_ps(_mm256_set1_ps(0.7152f), eg, _mm256_mul_ps(_mm256_set1_ps(0.0722f), eb))));
    const __m256 rise = _mm256_div_ps(luma, _mm256_max_ps(_mm256_add_ps(luma, k.toe), _mm256_set1_ps(1e-6f)));
    const __m256 w = _mm256_max_ps(_mm256_mul_ps(_mm256_mul_ps(k.inverseNorm, rise),
                                                 _mm256_fnmadd_ps(_mm256_mul_ps(k.shoulder, luma), luma, one)),
                                   _mm256_setzero_ps());
    const __m256 wB = _mm256_fmadd_ps(_mm256_sub_ps(one, k.coarse), w, k.coarse);
    const __m256 fine = _mm256_mul_ps(k.weightA, w), coarse = _mm256_mul_ps(k.weightB, wB);
    const __m256 lr = _mm256_fmadd_ps(fine, a.r, _mm256_mul_ps(coarse, b.r));
    const __m256 lg = _mm256_fmadd_ps(fine, a.g, _mm256_mul_ps(coarse, b.g));
    const __m256 lb = _mm256_fmadd_ps(fine, a.b, _mm256_mul_ps(coarse, b.b));
    const __m256 sum = _mm256_add_ps(_mm256_add_ps(lr, lg), lb);
    const __m256 mono = _mm256_mul_ps(sum, _mm256_set1_ps(0.57735027f));
    const __m256 mean = _mm256_div_ps(sum, _mm256_set1_ps(3.0f));
    const __m256 chroma = _mm256_mul_ps(_mm256_fmadd_ps(k.chromaShadow, _mm256_sub_ps(one, luma), k.chromaBase),
                                        _mm256_set1_ps(1.22474487f));
    int decodeFix = 0;
    auto channel = [&](__m256 layer, __m256 e) TW_AVX2 {
        const __m256 grain = _mm256_fmadd_ps(chroma, _mm256_sub_ps(layer, mean), mono);
        const __m256 texture = _mm256_fmadd_ps(k.scaled, clamp01(e), k.flat);
        return transfer(srgb.decode, _mm256_fmadd_ps(_mm256_mul_ps(k.amplitude, grain), texture, e), decodeFix);
    };
    const Pixels8 o{channel(lr, er), channel(lg, eg), channel(lb, eb), p.a};
    if (decodeFix) return false;
    storePixels(out, o);
    return true;
}

} // namespace

TW_AVX2 void filmGrainSpanAvx2(const FilmGrainPass& g, const float* in, float* out, int count, int x, int y,
                               ImageSize size) {
    const KernelInput plate = g.plateView();
    const float width = static_cast<float>(size.width), height = static_cast<float>(size.height);
    const float v = (y + 0.5f) / height;
    const Layers layers{layerFor(plate, g.scaleAx * g.flipx, g.offsetx, v * g.scaleAy * g.flipy + g.offsety),
                        layerFor(plate, g.scaleBx * g.flipx, g.offsetx + g.shiftx, v * g.scaleBy * g.flipy + g.offsety + g.shifty),
                        plate.width, 1.0f / width, 0.5f / width};
    const Constants k = constantsOf(g);
    const SrgbTransfer8 srgb = srgbTransfer();
    int i = 0;
    for (; i + 8 <= count; i += 8)
        if (!grain8(k, layers, srgb, x + i, in + 4 * i, out + 4 * i))
            filmGrainSpanPortable(g, in + 4 * i, out + 4 * i, 8, x + i, y, size);
    if (i < count) filmGrainSpanPortable(g, in + 4 * i, out + 4 * i, count - i, x + i, y, size);
}

} // namespace tw::finishing

#else

namespace tw::finishing {
void filmGrainSpanAvx2(const FilmGrainPass& g, const float* in, float* out, int count, int x, int y, ImageSize size) {
    filmGrainSpanPortable(g, in, out, count, x, y, size);
}
} // namespace tw::finishing

#endif
