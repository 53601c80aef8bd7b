// "filmGrainFragment" eight pixels at a time for CPUs with AVX2 and FMA; the
// maths is the portable kernel's (FilmGrainKernel.cpp), within the paths'
// 2e-5: the bilinear taps blend the plate's two rows first, once for a whole
// row of output, then along the blend, where the portable kernel lerps each
// row first; the sRGB curves are Avx2Pixels.h's short ones and the divisions
// products. A group holding a value the sRGB curves cannot answer (NaN,
// infinity, beyond 128) is redone by the portable kernel.
#include "Rendering/Finishing/FilmGrainPass.h"
#include "Rendering/Finishing/FinishingKernels.h"

#if defined(__x86_64__)
#include "Rendering/Finishing/Avx2Pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tw::finishing {

namespace {

using namespace avx2;

// One layer's plate rows for a row of output (v, as a plate coordinate).
struct Layer {
    const float* row0; // plate rows y0 and y1
    const float* row1;
    float ty;
};

Layer layerFor(const KernelInput& plate, float v) {
    const float py = (v - std::floor(v)) * static_cast<float>(plate.height) - 0.5f;
    const float fy = std::floor(py);
    auto wrap = [&](float i) {
        int k = static_cast<int>(std::fmin(std::fmax(i, -1.0f), static_cast<float>(plate.height)));
        if (k < 0) k += plate.height;
        if (k >= plate.height) k -= plate.height;
        return k;
    };
    return {plate.rgba + static_cast<std::size_t>(wrap(fy)) * plate.rowStride,
            plate.rgba + static_cast<std::size_t>(wrap(fy + 1.0f)) * plate.rowStride, py - fy};
}

// A layer's two plate rows blended for one output row, as plate signal, with
// the last plate pixel copied before the first and the first after the last:
// pixel k + 1 of the blend is plate pixel k, so a tap's left and right pixels
// are neighbours even where the plate wraps. Every output pixel of the row
// then takes its tap as one lerp along the blend, where taking all four
// plate pixels and both lerps for each pixel cost the grain most of its time.
TW_AVX2 void blendLayerRow(const Layer& layer, int plateWidth, std::vector<float>& blend) {
    const std::size_t floats = 4 * static_cast<std::size_t>(plateWidth);
    blend.resize(floats + 8);
    float* to = blend.data() + 4;
    const __m256 ty = _mm256_set1_ps(layer.ty), half = _mm256_set1_ps(0.5f), scale = _mm256_set1_ps(8.0f);
    std::size_t i = 0;
    for (; i + 8 <= floats; i += 8) {
        const __m256 top = _mm256_loadu_ps(layer.row0 + i), bottom = _mm256_loadu_ps(layer.row1 + i);
        _mm256_storeu_ps(to + i, _mm256_mul_ps(_mm256_sub_ps(_mm256_fmadd_ps(ty, _mm256_sub_ps(bottom, top), top), half), scale));
    }
    if (i < floats) { // an odd plate width's last pixel
        const __m128 top = _mm_loadu_ps(layer.row0 + i), bottom = _mm_loadu_ps(layer.row1 + i);
        _mm_storeu_ps(to + i, _mm_mul_ps(_mm_sub_ps(_mm_fmadd_ps(_mm256_castps256_ps128(ty), _mm_sub_ps(bottom, top), top),
                                                    _mm256_castps256_ps128(half)),
                                         _mm256_castps256_ps128(scale)));
    }
    std::copy_n(to + floats - 4, 4, blend.data());
    std::copy_n(to, 4, to + floats);
}

// Where each output column of a row of `width` takes a layer's tap: the
// offset of its left pixel in the layer's blended row (blendLayerRow) and its
// weight toward the right one. The same for every row of the picture.
struct LayerColumns {
    std::vector<std::int32_t> offset;
    std::vector<float> t;
};

TW_AVX2 void fillLayerColumns(float scaleU, float offsetU, int plateWidth, float uStep, float uStart, int width,
                              LayerColumns& columns) {
    const std::size_t groups = (static_cast<std::size_t>(width) + 7) / 8;
    columns.offset.resize(groups * 8);
    columns.t.resize(groups * 8);
    const __m256 plate = _mm256_set1_ps(static_cast<float>(plateWidth));
    for (std::size_t g = 0; g < groups; ++g) {
        const __m256 u = _mm256_fmadd_ps(_mm256_add_ps(_mm256_set1_ps(static_cast<float>(8 * g)),
                                                       _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7)),
                                         _mm256_set1_ps(uStep), _mm256_set1_ps(uStart));
        const __m256 pu = _mm256_fmadd_ps(u, _mm256_set1_ps(scaleU), _mm256_set1_ps(offsetU));
        const __m256 px = _mm256_sub_ps(_mm256_mul_ps(_mm256_sub_ps(pu, _mm256_floor_ps(pu)), plate), _mm256_set1_ps(0.5f));
        const __m256 fx = _mm256_floor_ps(px);
        // fx lies in -1 ... plateWidth - 1; blend pixel fx + 1 is plate pixel fx, wrapped.
        const __m256 left = _mm256_min_ps(_mm256_max_ps(fx, _mm256_set1_ps(-1.0f)), _mm256_sub_ps(plate, _mm256_set1_ps(1.0f)));
        const __m256i pixel = _mm256_add_epi32(_mm256_cvttps_epi32(left), _mm256_set1_epi32(1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(columns.offset.data() + 8 * g), _mm256_slli_epi32(pixel, 2));
        _mm256_storeu_ps(columns.t.data() + 8 * g, _mm256_sub_ps(px, fx));
    }
}

// Eight taps of a layer as plate signal, in the lanes loadPixels uses, from
// columns x ... x + 7 of the tables. Inlined: called, it handed its four
// registers back through memory, twice a group.
__attribute__((target("avx2,fma"), always_inline)) inline Pixels8 sampleLayer(const float* blend,
                                                                             const std::int32_t* offset, const float* t) {
    const __m256 tx = _mm256_loadu_ps(t);
    // Taps i and i + 1 in the two halves of a register, as loadPixels reads
    // pairs of pixels: each tap's left and right pixels are one load.
    auto pairOf = [&](int i) TW_AVX2 {
        const __m256 first = _mm256_loadu_ps(blend + offset[i]), second = _mm256_loadu_ps(blend + offset[i + 1]);
        const __m256 left = _mm256_permute2f128_ps(first, second, 0x20);
        const __m256 right = _mm256_permute2f128_ps(first, second, 0x31);
        const __m256 w = _mm256_permutevar8x32_ps(tx, _mm256_setr_epi32(i, i, i, i, i + 1, i + 1, i + 1, i + 1));
        return _mm256_fmadd_ps(w, _mm256_sub_ps(right, left), left);
    };
    // Then loadPixels's shuffles.
    const __m256 q0 = pairOf(0), q1 = pairOf(2), q2 = pairOf(4), q3 = pairOf(6);
    const __m256 t0 = _mm256_unpacklo_ps(q0, q1), t1 = _mm256_unpackhi_ps(q0, q1);
    const __m256 t2 = _mm256_unpacklo_ps(q2, q3), t3 = _mm256_unpackhi_ps(q2, q3);
    return {_mm256_shuffle_ps(t0, t2, 0x44), _mm256_shuffle_ps(t0, t2, 0xEE), _mm256_shuffle_ps(t1, t3, 0x44),
            _mm256_shuffle_ps(t1, t3, 0xEE)};
}

// A thread's tables for the pass it last ran: the columns for the output's
// width, and the blended rows of the output row it last did (a row's spans
// come one after another on the same thread).
struct GrainTables {
    std::uint64_t serial = 0;
    int width = 0;
    LayerColumns a, b;
    int height = 0, row = -1;
    std::vector<float> blendA, blendB;
};

struct Constants {
    __m256 weightA, weightB, coarse, toe, shoulder, inverseNorm, chromaBase, chromaShadow, amplitude, flat, scaled;
};

TW_AVX2 Constants constantsOf(const FilmGrainPass& g) {
    return {_mm256_set1_ps((1.0f - g.weightB) * g.layerNorm), _mm256_set1_ps(g.weightB * g.layerNorm),
            _mm256_set1_ps(g.coarse), _mm256_set1_ps(g.toe), _mm256_set1_ps(g.shoulder), _mm256_set1_ps(g.inverseNorm),
            _mm256_set1_ps(g.chromaBase), _mm256_set1_ps(g.chromaShadow), _mm256_set1_ps(g.amplitude),
            _mm256_set1_ps(1.0f - g.textureMix), _mm256_set1_ps(2.0f * g.textureMix)};
}

TW_AVX2 bool grain8(const Constants& k, const GrainTables& tables, const SrgbCurves8& srgb, int x, const float* in,
                    float* out) {
    const Pixels8 p = loadPixels(in);
    __m256 encoded = allAnswered();
    const __m256 er = srgbEncode(srgb, p.r, encoded), eg = srgbEncode(srgb, p.g, encoded), eb = srgbEncode(srgb, p.b, encoded);
    if (unanswered(encoded)) return false;
    const auto c = static_cast<std::size_t>(x);
    const Pixels8 a = sampleLayer(tables.blendA.data(), tables.a.offset.data() + c, tables.a.t.data() + c);
    const Pixels8 b = sampleLayer(tables.blendB.data(), tables.b.offset.data() + c, tables.b.t.data() + c);

    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 luma = clamp01(_mm256_fmadd_ps(_mm256_set1_ps(0.2126f), er,
                                                _mm256_fmadd_ps(_mm256_set1_ps(0.7152f), eg, _mm256_mul_ps(_mm256_set1_ps(0.0722f), eb))));
    // Divisions by a Newton step's reciprocal and by a third's product: the
    // paths agree to 2e-5, and a division costs several times either.
    const __m256 rise = _mm256_mul_ps(luma, reciprocal(_mm256_max_ps(_mm256_add_ps(luma, k.toe), _mm256_set1_ps(1e-6f))));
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
    const __m256 mean = _mm256_mul_ps(sum, _mm256_set1_ps(1.0f / 3.0f));
    const __m256 chroma = _mm256_mul_ps(_mm256_fmadd_ps(k.chromaShadow, _mm256_sub_ps(one, luma), k.chromaBase),
                                        _mm256_set1_ps(1.22474487f));
    auto grained = [&](__m256 layer, __m256 e) TW_AVX2 {
        const __m256 grain = _mm256_fmadd_ps(chroma, _mm256_sub_ps(layer, mean), mono);
        const __m256 texture = _mm256_fmadd_ps(k.scaled, clamp01(e), k.flat);
        return _mm256_fmadd_ps(_mm256_mul_ps(k.amplitude, grain), texture, e);
    };
    const __m256 gr = grained(lr, er), gg = grained(lg, eg), gb = grained(lb, eb);
    if (decodableInLowOctaves(srgb, gr, gg, gb)) {
        storePixels(out, {srgbDecodeInLowOctaves(srgb, gr), srgbDecodeInLowOctaves(srgb, gg),
                          srgbDecodeInLowOctaves(srgb, gb), p.a});
        return true;
    }
    __m256 decoded = allAnswered();
    const Pixels8 o{srgbDecode(srgb, gr, decoded), srgbDecode(srgb, gg, decoded), srgbDecode(srgb, gb, decoded), p.a};
    if (unanswered(decoded)) return false;
    storePixels(out, o);
    return true;
}

} // namespace

TW_AVX2 void filmGrainSpanAvx2(const FilmGrainPass& g, const float* in, float* out, int count, int x, int y,
                               ImageSize size) {
    const KernelInput plate = g.plateView();
    const float width = static_cast<float>(size.width), height = static_cast<float>(size.height);
    thread_local GrainTables tables;
    if (tables.serial != g.serial || tables.width != size.width) {
        fillLayerColumns(g.scaleAx * g.flipx, g.offsetx, plate.width, 1.0f / width, 0.5f / width, size.width, tables.a);
        fillLayerColumns(g.scaleBx * g.flipx, g.offsetx + g.shiftx, plate.width, 1.0f / width, 0.5f / width, size.width,
                         tables.b);
        tables.serial = g.serial;
        tables.width = size.width;
        tables.row = -1;
    }
    if (tables.row != y || tables.height != size.height) {
        const float v = (y + 0.5f) / height;
        blendLayerRow(layerFor(plate, v * g.scaleAy * g.flipy + g.offsety), plate.width, tables.blendA);
        blendLayerRow(layerFor(plate, v * g.scaleBy * g.flipy + g.offsety + g.shifty), plate.width, tables.blendB);
        tables.row = y;
        tables.height = size.height;
    }
    const Constants k = constantsOf(g);
    const SrgbCurves8 srgb = srgbCurves();
    int i = 0;
    for (; i + 8 <= count; i += 8)
        if (!grain8(k, tables, srgb, x + i, in + 4 * i, out + 4 * i))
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
