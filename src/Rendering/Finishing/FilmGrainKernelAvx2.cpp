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
#include <bit>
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
//
// Where the plate advances at most a pixel an output column (the grain at
// the plate's size or larger, as a 4K frame takes it), a group's eight left
// pixels lie within eight neighbours of the blend, a window: each channel's
// taps are then two loads of a plane of the blend and two permutes. `windowed`
// says every group's do, and each group keeps its window's first pixel, the
// lane's pixel within it (lanes in loadPixels's order) and the lane's weight.
struct LayerColumns {
    std::vector<std::int32_t> offset;
    std::vector<float> t;
    bool windowed = false;
    std::vector<std::int32_t> start, lanes;
    std::vector<float> laneT;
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
    columns.start.resize(groups);
    columns.lanes.resize(groups * 8);
    columns.laneT.resize(groups * 8);
    columns.windowed = true;
    for (std::size_t g = 0; g < groups && columns.windowed; ++g) {
        std::int32_t pixel[8];
        for (int i = 0; i < 8; ++i) pixel[i] = columns.offset[8 * g + static_cast<std::size_t>(i)] / 4;
        auto span = [&] { return *std::max_element(pixel, pixel + 8) - *std::min_element(pixel, pixel + 8); };
        if (span() > 7) {
            // A group across the plate's edge: blend pixel k + plateWidth is
            // pixel k again, and the planes repeat their start past the end.
            for (std::int32_t& p : pixel)
                if (p < plateWidth / 2) p += plateWidth;
            if (span() > 7) columns.windowed = false;
        }
        const std::int32_t first = *std::min_element(pixel, pixel + 8);
        columns.start[g] = first;
        for (int j = 0; j < 8; ++j) {
            const std::size_t lane = 8 * g + static_cast<std::size_t>(j);
            columns.lanes[lane] = pixel[kLaneOrder[j]] - first;
            columns.laneT[lane] = columns.t[8 * g + static_cast<std::size_t>(kLaneOrder[j])];
        }
    }
}

// The floats of a plane of a layer's blended row: its plateWidth + 2 pixels
// and the seven after them a window may reach (blend pixel k + plateWidth
// repeating pixel k), rounded up to whole registers.
std::size_t planeStride(int plateWidth) { return (static_cast<std::size_t>(plateWidth) + 9 + 7) / 8 * 8; }

// A layer's blended row (blendLayerRow's floats) as three planes, red,
// green and blue, each planeStride apart, straight from the plate's rows.
TW_AVX2 void blendLayerPlanes(const Layer& layer, int plateWidth, std::vector<float>& planes) {
    const std::size_t stride = planeStride(plateWidth), width = static_cast<std::size_t>(plateWidth);
    planes.resize(3 * stride);
    float* const plane[3] = {planes.data(), planes.data() + stride, planes.data() + 2 * stride};
    const __m256 ty = _mm256_set1_ps(layer.ty), half = _mm256_set1_ps(0.5f), scale = _mm256_set1_ps(8.0f);
    const auto blend = [&](__m256 top, __m256 bottom) TW_AVX2 {
        return _mm256_mul_ps(_mm256_sub_ps(_mm256_fmadd_ps(ty, _mm256_sub_ps(bottom, top), top), half), scale);
    };
    // loadPixels's lanes hold pixels 0 2 4 6 1 3 5 7; this puts them in order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    std::size_t k = 0;
    for (; k + 8 <= width; k += 8) {
        const Pixels8 top = loadPixels(layer.row0 + 4 * k), bottom = loadPixels(layer.row1 + 4 * k);
        _mm256_storeu_ps(plane[0] + 1 + k, _mm256_permutevar8x32_ps(blend(top.r, bottom.r), order));
        _mm256_storeu_ps(plane[1] + 1 + k, _mm256_permutevar8x32_ps(blend(top.g, bottom.g), order));
        _mm256_storeu_ps(plane[2] + 1 + k, _mm256_permutevar8x32_ps(blend(top.b, bottom.b), order));
    }
    for (; k < width; ++k) { // a plate width's last pixels past whole groups, as blendLayerRow's
        const __m128 top = _mm_loadu_ps(layer.row0 + 4 * k), bottom = _mm_loadu_ps(layer.row1 + 4 * k);
        alignas(16) float pixel[4];
        _mm_store_ps(pixel, _mm_mul_ps(_mm_sub_ps(_mm_fmadd_ps(_mm256_castps256_ps128(ty), _mm_sub_ps(bottom, top), top),
                                                  _mm256_castps256_ps128(half)),
                                       _mm256_castps256_ps128(scale)));
        for (int c = 0; c < 3; ++c) plane[c][1 + k] = pixel[c];
    }
    for (float* p : plane) {
        p[0] = p[width];
        for (std::size_t j = width + 1; j < stride; ++j) p[j] = p[j - width];
    }
}

// Eight taps of a layer from its planes, group `group`'s window: the same
// floats as sampleLayer's.
__attribute__((target("avx2,fma"), always_inline)) inline Pixels8 sampleWindow(const float* planes, std::size_t stride,
                                                                              const LayerColumns& columns,
                                                                              std::size_t group) {
    const float* const at = planes + columns.start[group];
    const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns.lanes.data() + 8 * group));
    const __m256 t = _mm256_loadu_ps(columns.laneT.data() + 8 * group);
    auto tap = [&](const float* plane) TW_AVX2 {
        const __m256 left = _mm256_permutevar8x32_ps(_mm256_loadu_ps(plane), lanes);
        const __m256 right = _mm256_permutevar8x32_ps(_mm256_loadu_ps(plane + 1), lanes);
        return _mm256_fmadd_ps(t, _mm256_sub_ps(right, left), left);
    };
    return {tap(at), tap(at + stride), tap(at + 2 * stride), _mm256_setzero_ps()};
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
    int width = 0, plateWidth = 0;
    LayerColumns a, b;
    int height = 0;
    // A layer's row as blendLayerRow's blend or as planes, for the output
    // row each was made for.
    struct Rows {
        int blendRow = -1, planesRow = -1;
        std::vector<float> blend, planes;
    } rowsA, rowsB;
};

struct Constants {
    __m256 weightA, weightB, coarse, oneMinusCoarse, toe, shoulder, inverseNorm, chromaBase, chromaShadow, amplitude, flat, scaled;
    __m256i encodableBits, lowOctavesBits;
};

TW_AVX2 Constants constantsOf(const FilmGrainPass& g, const SrgbCurves8& srgb) {
    return {_mm256_set1_ps((1.0f - g.weightB) * g.layerNorm), _mm256_set1_ps(g.weightB * g.layerNorm),
            _mm256_set1_ps(g.coarse), _mm256_set1_ps(1.0f - g.coarse), _mm256_set1_ps(g.toe), _mm256_set1_ps(g.shoulder), _mm256_set1_ps(g.inverseNorm),
            _mm256_set1_ps(g.chromaBase), _mm256_set1_ps(g.chromaShadow), _mm256_set1_ps(g.amplitude),
            _mm256_set1_ps(1.0f - g.textureMix), _mm256_set1_ps(2.0f * g.textureMix),
            // Below 128 the encoding curve's table answers (see srgbEncode).
            _mm256_set1_epi32(std::bit_cast<std::int32_t>(std::nextafter(128.0f, 0.0f))),
            // The largest float below the decoding curve's low-octave limit.
            _mm256_sub_epi32(_mm256_castps_si256(srgb.decodeLowOctavesLimit), _mm256_set1_epi32(1))};
}

// A chunk of a span goes through four loops, each over all its groups of
// eight: the encoding, the layers' weights from the luma, the grain (the
// taps and their mix added in), and the decoding. A group's whole chain runs
// through two curves, a reciprocal and the mix, too long for the CPU to
// overlap a group with the next (one loop doing it all took a third longer);
// the loops' shorter ones let it run several groups at once. Their values
// pass through a scratch in the cache, one block a group.
constexpr int kChunk = 128; // pixels, at most 32 groups (a bit each below)
constexpr int kBlock = 64; // floats a group
enum Slot { kRed = 0, kGreen = 8, kBlue = 16, kAlpha = 24, kFine = 32, kCoarse = 40, kChroma = 48 };

// The encoded channels and alpha of eight pixels into `block`; false where
// the sRGB curve cannot answer a value.
template <bool Blocks>
TW_AVX2 bool encode8(const Constants& k, const SrgbCurves8& srgb, const float* in, float* block) {
    const Pixels8 p = loadGroup<Blocks>(in);
    __m256 er, eg, eb;
    if (ycbcr::avx2::allUnsignedAtMost(k.encodableBits, p.r, p.g, p.b)) {
        // +0 ... 128 (most pictures): the table answers every lane, and no
        // sign is put back; the same floats without either's work.
        __m256 unused = allAnswered();
        er = ycbcr::avx2::powerMasked<true, false, false>(srgb.encode, p.r, unused);
        eg = ycbcr::avx2::powerMasked<true, false, false>(srgb.encode, p.g, unused);
        eb = ycbcr::avx2::powerMasked<true, false, false>(srgb.encode, p.b, unused);
    } else {
        __m256 encoded = allAnswered();
        er = srgbEncode(srgb, p.r, encoded);
        eg = srgbEncode(srgb, p.g, encoded);
        eb = srgbEncode(srgb, p.b, encoded);
        if (unanswered(encoded)) return false;
    }
    _mm256_store_ps(block + kRed, er);
    _mm256_store_ps(block + kGreen, eg);
    _mm256_store_ps(block + kBlue, eb);
    _mm256_store_ps(block + kAlpha, p.a);
    return true;
}

// From a block's encoded channels, the two layers' weights and the colour
// grain's factor, which the encoded luma sets.
TW_AVX2 void weights8(const Constants& k, float* block) {
    const __m256 er = _mm256_load_ps(block + kRed), eg = _mm256_load_ps(block + kGreen), eb = _mm256_load_ps(block + kBlue);
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 luma = clamp01(_mm256_fmadd_ps(_mm256_set1_ps(0.2126f), er,
                                                _mm256_fmadd_ps(_mm256_set1_ps(0.7152f), eg, _mm256_mul_ps(_mm256_set1_ps(0.0722f), eb))));
    // Divisions by a Newton step's reciprocal and by a third's product: the
    // paths agree to 2e-5, and a division costs several times either.
    const __m256 rise = _mm256_mul_ps(luma, reciprocal(_mm256_max_ps(_mm256_add_ps(luma, k.toe), _mm256_set1_ps(1e-6f))));
    const __m256 w = _mm256_max_ps(_mm256_mul_ps(_mm256_mul_ps(k.inverseNorm, rise),
                                                 _mm256_fnmadd_ps(_mm256_mul_ps(k.shoulder, luma), luma, one)),
                                   _mm256_setzero_ps());
    const __m256 wB = _mm256_fmadd_ps(k.oneMinusCoarse, w, k.coarse);
    _mm256_store_ps(block + kFine, _mm256_mul_ps(k.weightA, w));
    _mm256_store_ps(block + kCoarse, _mm256_mul_ps(k.weightB, wB));
    _mm256_store_ps(block + kChroma, _mm256_mul_ps(_mm256_fmadd_ps(k.chromaShadow, _mm256_sub_ps(one, luma), k.chromaBase),
                                                   _mm256_set1_ps(1.22474487f)));
}

// The grain of output columns x ... x + 7 added to a block's encoded
// channels, in place.
TW_AVX2 void grain8(const Constants& k, const GrainTables& tables, bool windowedA, bool windowedB, int x, float* block) {
    const auto c = static_cast<std::size_t>(x);
    const std::size_t stride = planeStride(tables.plateWidth);
    const Pixels8 a = windowedA ? sampleWindow(tables.rowsA.planes.data(), stride, tables.a, c / 8)
                                : sampleLayer(tables.rowsA.blend.data(), tables.a.offset.data() + c, tables.a.t.data() + c);
    const Pixels8 b = windowedB ? sampleWindow(tables.rowsB.planes.data(), stride, tables.b, c / 8)
                                : sampleLayer(tables.rowsB.blend.data(), tables.b.offset.data() + c, tables.b.t.data() + c);
    const __m256 fine = _mm256_load_ps(block + kFine), coarse = _mm256_load_ps(block + kCoarse);
    const __m256 chroma = _mm256_load_ps(block + kChroma);
    const __m256 lr = _mm256_fmadd_ps(fine, a.r, _mm256_mul_ps(coarse, b.r));
    const __m256 lg = _mm256_fmadd_ps(fine, a.g, _mm256_mul_ps(coarse, b.g));
    const __m256 lb = _mm256_fmadd_ps(fine, a.b, _mm256_mul_ps(coarse, b.b));
    const __m256 sum = _mm256_add_ps(_mm256_add_ps(lr, lg), lb);
    const __m256 mono = _mm256_mul_ps(sum, _mm256_set1_ps(0.57735027f));
    const __m256 mean = _mm256_mul_ps(sum, _mm256_set1_ps(1.0f / 3.0f));
    auto grained = [&](__m256 layer, int slot) TW_AVX2 {
        const __m256 e = _mm256_load_ps(block + slot);
        const __m256 grain = _mm256_fmadd_ps(chroma, _mm256_sub_ps(layer, mean), mono);
        const __m256 texture = _mm256_fmadd_ps(k.scaled, clamp01(e), k.flat);
        _mm256_store_ps(block + slot, _mm256_fmadd_ps(_mm256_mul_ps(k.amplitude, grain), texture, e));
    };
    grained(lr, kRed);
    grained(lg, kGreen);
    grained(lb, kBlue);
}

// A block's grained channels decoded into eight output pixels; false where
// the sRGB curve cannot answer one.
template <bool Blocks>
TW_AVX2 bool decode8(const Constants& k, const SrgbCurves8& srgb, const float* block, float* out) {
    const __m256 gr = _mm256_load_ps(block + kRed), gg = _mm256_load_ps(block + kGreen);
    const __m256 gb = _mm256_load_ps(block + kBlue), alpha = _mm256_load_ps(block + kAlpha);
    if (ycbcr::avx2::allUnsignedAtMost(k.lowOctavesBits, gr, gg, gb)) {
        // No lane below +0 either (most groups): no sign to take off and put back.
        storeGroup<Blocks>(out, {ycbcr::avx2::powerOfUnsignedInLowOctaves(srgb.decode, gr),
                          ycbcr::avx2::powerOfUnsignedInLowOctaves(srgb.decode, gg),
                          ycbcr::avx2::powerOfUnsignedInLowOctaves(srgb.decode, gb), alpha});
        return true;
    }
    if (decodableInLowOctaves(srgb, gr, gg, gb)) {
        storeGroup<Blocks>(out, {srgbDecodeInLowOctaves(srgb, gr), srgbDecodeInLowOctaves(srgb, gg),
                          srgbDecodeInLowOctaves(srgb, gb), alpha});
        return true;
    }
    __m256 decoded = allAnswered();
    const Pixels8 o{srgbDecode(srgb, gr, decoded), srgbDecode(srgb, gg, decoded), srgbDecode(srgb, gb, decoded), alpha};
    if (unanswered(decoded)) return false;
    storeGroup<Blocks>(out, o);
    return true;
}

// The span in either layout; the groups the curves cannot answer and the last
// pixels go to the portable kernel (as RGBA: runGroups's way).
template <bool Blocks>
TW_AVX2 void filmGrainGroups(const FilmGrainPass& g, const float* in, float* out, int count, int x, int y,
                             ImageSize size) {
    const KernelInput plate = g.plateView();
    const float width = static_cast<float>(size.width), height = static_cast<float>(size.height);
    thread_local GrainTables tables;
    if (tables.serial != g.serial || tables.width != size.width || tables.height != size.height) {
        fillLayerColumns(g.scaleAx * g.flipx, g.offsetx, plate.width, 1.0f / width, 0.5f / width, size.width, tables.a);
        fillLayerColumns(g.scaleBx * g.flipx, g.offsetx + g.shiftx, plate.width, 1.0f / width, 0.5f / width, size.width,
                         tables.b);
        tables.serial = g.serial;
        tables.width = size.width;
        tables.height = size.height;
        tables.plateWidth = plate.width;
        tables.rowsA = tables.rowsB = {};
    }
    // Windows start at whole groups of columns.
    const bool aligned = x % 8 == 0;
    const bool windowedA = aligned && tables.a.windowed, windowedB = aligned && tables.b.windowed;
    const float v = (y + 0.5f) / height;
    auto prepare = [&](GrainTables::Rows& rows, bool windowed, float layerV) TW_AVX2 {
        if (windowed && rows.planesRow != y) {
            blendLayerPlanes(layerFor(plate, layerV), plate.width, rows.planes);
            rows.planesRow = y;
        } else if (!windowed && rows.blendRow != y) {
            blendLayerRow(layerFor(plate, layerV), plate.width, rows.blend);
            rows.blendRow = y;
        }
    };
    prepare(tables.rowsA, windowedA, v * g.scaleAy * g.flipy + g.offsety);
    prepare(tables.rowsB, windowedB, v * g.scaleBy * g.flipy + g.offsety + g.shifty);
    const SrgbCurves8 srgb = srgbCurves();
    const Constants k = constantsOf(g, srgb);
    alignas(32) float scratch[kChunk / 8 * kBlock];
    const auto viaPortable = [&](const float* from, float* to, int n, int column) TW_AVX2 {
        throughPortable<Blocks>(from, to, n, [&](const float* a, float* b, int m) {
            filmGrainSpanPortable(g, a, b, m, column, y, size);
        });
    };
    int i = 0;
    while (i + 8 <= count) {
        const int groups = std::min(kChunk, count - i) / 8;
        unsigned portable = 0; // bit j: group j through the portable kernel instead
        for (int j = 0; j < groups; ++j)
            if (!encode8<Blocks>(k, srgb, in + 4 * (i + 8 * j), scratch + kBlock * j)) portable |= 1u << j;
        for (int j = 0; j < groups; ++j)
            if (!(portable >> j & 1u)) weights8(k, scratch + kBlock * j);
        for (int j = 0; j < groups; ++j)
            if (!(portable >> j & 1u)) grain8(k, tables, windowedA, windowedB, x + i + 8 * j, scratch + kBlock * j);
        for (int j = 0; j < groups; ++j)
            if (!(portable >> j & 1u) && !decode8<Blocks>(k, srgb, scratch + kBlock * j, out + 4 * (i + 8 * j)))
                portable |= 1u << j;
        for (int j = 0; j < groups; ++j)
            if (portable >> j & 1u) viaPortable(in + 4 * (i + 8 * j), out + 4 * (i + 8 * j), 8, x + i + 8 * j);
        i += 8 * groups;
    }
    if (i < count) viaPortable(in + 4 * i, out + 4 * i, count - i, x + i);
}

} // namespace

TW_AVX2 void filmGrainSpanAvx2(const FilmGrainPass& g, const float* in, float* out, int count, int x, int y,
                               ImageSize size) {
    filmGrainGroups<false>(g, in, out, count, x, y, size);
}

TW_AVX2 void filmGrainBlocksAvx2(const FilmGrainPass& g, const float* in, float* out, int count, int x, int y,
                                 ImageSize size) {
    filmGrainGroups<true>(g, in, out, count, x, y, size);
}

} // namespace tw::finishing

#else

namespace tw::finishing {
void filmGrainSpanAvx2(const FilmGrainPass& g, const float* in, float* out, int count, int x, int y, ImageSize size) {
    filmGrainSpanPortable(g, in, out, count, x, y, size);
}
void filmGrainBlocksAvx2(const FilmGrainPass&, const float*, float*, int, int, int, ImageSize) {} // blocks need AVX2
} // namespace tw::finishing

#endif
