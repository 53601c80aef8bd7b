// "blur_effect_fragment" for CPUs with AVX2 and FMA: the tap positions of eight
// neighbouring pixels are worked out at once (the maths of BlurEffectKernel.cpp,
// with the spin's sine and cosine from the same Taylor polynomials), then each
// tap reads its four input pixels as whole RGBA registers. Taps whose corners
// leave the picture take the clamped sampler.
#include "Platform/Image/KernelSampling.h"
#include "Rendering/Finishing/BlurEffectPass.h"
#include "Rendering/Finishing/FinishingKernels.h"
#include "Rendering/Finishing/MTIBlurEffectFilter.h"

#if defined(__x86_64__)
#include "Rendering/Finishing/Avx2Pixels.h"

#include <cmath>
#include <limits>

namespace tw::finishing {

namespace {

// Both series are evaluated from the highest term inward, and fnmadd (c - a * b) supplies the
// alternating signs. Unlike sinCos there is no library fallback, so |t| must stay below 0.5:
// blurSpanAvx2 tests the full-strength angles before any group gets here, and a fade of at most 1
// can only shrink them.
TW_AVX2 inline void sinCos8(__m256 t, __m256& s, __m256& c) {
    const __m256 t2 = _mm256_mul_ps(t, t);
    s = _mm256_fnmadd_ps(t2, _mm256_set1_ps(1.0f / 5040.0f), _mm256_set1_ps(1.0f / 120.0f));
    s = _mm256_fnmadd_ps(t2, s, _mm256_set1_ps(1.0f / 6.0f));
    s = _mm256_mul_ps(t, _mm256_fnmadd_ps(t2, s, _mm256_set1_ps(1.0f)));
    c = _mm256_fnmadd_ps(t2, _mm256_set1_ps(1.0f / 40320.0f), _mm256_set1_ps(1.0f / 720.0f));
    c = _mm256_fnmadd_ps(t2, c, _mm256_set1_ps(1.0f / 24.0f));
    c = _mm256_fnmadd_ps(t2, c, _mm256_set1_ps(0.5f));
    c = _mm256_fnmadd_ps(t2, c, _mm256_set1_ps(1.0f));
}

TW_AVX2 inline __m256 fade8(const BlurEffectPass& pass, __m256 px, float py) {
    if (!(pass.outer > pass.inner)) return _mm256_set1_ps(1.0f);
    const __m256 distance = _mm256_sqrt_ps(_mm256_fmadd_ps(px, px, _mm256_set1_ps(py * py)));
    const __m256 t = avx2::clamp01(_mm256_div_ps(_mm256_sub_ps(distance, _mm256_set1_ps(pass.inner)),
                                                 _mm256_set1_ps(pass.outer - pass.inner)));
    return _mm256_mul_ps(_mm256_mul_ps(t, t), _mm256_fnmadd_ps(_mm256_set1_ps(2.0f), t, _mm256_set1_ps(3.0f)));
}

// Shared by all groups of a span. width and height are the output's and scale the positions; lastX
// and lastY come from the input and bound the reads.
struct Frame {
    float width, height, inverseAspect;
    // Compared with a strict less-than, because a cell also reads the next column and row: for an
    // input 100 wide lastX is 99, and 98 is the highest start that passes.
    __m256 lastX, lastY; // last column and row a cell may start at
};

// Adds weight * tap to each of eight accumulators, for taps at (X, Y) in input pixels.
TW_AVX2 inline void accumulate(const KernelInput& input, const Frame& f, __m256 X, __m256 Y, float weight, __m128* acc) {
    const __m256 fx = _mm256_floor_ps(X), fy = _mm256_floor_ps(Y);
    // Ordered comparisons are false for NaN, so a lane with a NaN position counts as outside and
    // takes the sampler.
    const __m256 inside = _mm256_and_ps(
        _mm256_and_ps(_mm256_cmp_ps(fx, _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_cmp_ps(fy, _mm256_setzero_ps(), _CMP_GE_OQ)),
        _mm256_and_ps(_mm256_cmp_ps(fx, f.lastX, _CMP_LT_OQ), _mm256_cmp_ps(fy, f.lastY, _CMP_LT_OQ)));
    const int insideLanes = _mm256_movemask_ps(inside);
    alignas(32) float tx[8], ty[8], xs[8], ys[8];
    alignas(32) int offset[8];
    _mm256_store_ps(tx, _mm256_sub_ps(X, fx));
    _mm256_store_ps(ty, _mm256_sub_ps(Y, fy));
    // Masking turns outside lanes into 0 before the integer conversion, which could not represent
    // huge or NaN positions.
    const __m256i safeX = _mm256_cvttps_epi32(_mm256_and_ps(inside, fx)), safeY = _mm256_cvttps_epi32(_mm256_and_ps(inside, fy));
    // Offsets count floats, not pixels: with a row stride of 400, column 3 of row 2 is at 2 * 400
    // + 3 * 4 = 812.
    _mm256_store_si256(reinterpret_cast<__m256i*>(offset),
                       _mm256_add_epi32(_mm256_mullo_epi32(safeY, _mm256_set1_epi32(static_cast<int>(input.rowStride))),
                                        _mm256_slli_epi32(safeX, 2)));
    // Only the sampler branch below reads xs and ys, so they stay unset when all eight lanes are
    // inside.
    if (insideLanes != 0xFF) {
        _mm256_store_ps(xs, X);
        _mm256_store_ps(ys, Y);
    }
    const __m128 w = _mm_set1_ps(weight);
    const std::size_t stride = input.rowStride;
    for (int i = 0; i < 8; ++i) {
        if (insideLanes & (1 << i)) {
            const float* p = input.rgba + offset[i];
            const __m128 t = _mm_set1_ps(tx[i]);
            const __m128 p00 = _mm_loadu_ps(p), p10 = _mm_loadu_ps(p + 4);
            const __m128 p01 = _mm_loadu_ps(p + stride), p11 = _mm_loadu_ps(p + stride + 4);
            const __m128 top = _mm_fmadd_ps(t, _mm_sub_ps(p10, p00), p00);
            const __m128 bottom = _mm_fmadd_ps(t, _mm_sub_ps(p11, p01), p01);
            acc[i] = _mm_fmadd_ps(w, _mm_fmadd_ps(_mm_set1_ps(ty[i]), _mm_sub_ps(bottom, top), top), acc[i]);
        } else {
            alignas(16) float tap[4];
            sampleBilinear(input, xs[i], ys[i], tap);
            acc[i] = _mm_fmadd_ps(w, _mm_load_ps(tap), acc[i]);
        }
    }
}

TW_AVX2 void blur8(const BlurEffectPass& pass, const KernelInput& input, const Frame& f, int x, int y, float* out) {
    // Lanes are in plain pixel order here, not kLaneOrder, so acc[i] belongs to output pixel x +
    // i.
    const __m256 column = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(x) + 0.5f), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256 px = _mm256_mul_ps(_mm256_sub_ps(_mm256_div_ps(column, _mm256_set1_ps(f.width)), _mm256_set1_ps(pass.cx)),
                                    _mm256_set1_ps(pass.aspect));
    const float py = (static_cast<float>(y) + 0.5f) / f.height - pass.cy;
    const __m256 m = fade8(pass, px, py);
    // The precomputed sine and cosine hold only at a fade of exactly 1. One lane below that sends
    // the whole group through sinCos8.
    const bool full = _mm256_movemask_ps(_mm256_cmp_ps(m, _mm256_set1_ps(1.0f), _CMP_EQ_OQ)) == 0xFF;
    const __m256 vpy = _mm256_set1_ps(py);
    __m128 acc[8];
    for (__m128& a : acc) a = _mm_setzero_ps();
    // Inside the unblurred area every tap lands on the pixel's own position.
    const bool still = _mm256_movemask_ps(_mm256_cmp_ps(m, _mm256_setzero_ps(), _CMP_EQ_OQ)) == 0xFF;
    // Stands in for the eight separate weights when the group is still: t is then 0 for whichever
    // tap is taken, so one sample times the sum equals all eight. A group with only some lanes at
    // fade 0 runs the full loop.
    const float weightSum = [&] {
        float sum = 0;
        for (float w : pass.weights) sum += w;
        return sum;
    }();
    for (int j = 0; j < (still ? 1 : 8); ++j) {
        const __m256 t = _mm256_mul_ps(_mm256_set1_ps(pass.along[j]), m);
        __m256 qx, qy;
        if (pass.mode == MTIBlurEffectFilter::kZoom) {
            const __m256 grow = _mm256_add_ps(_mm256_set1_ps(1.0f), t);
            qx = _mm256_mul_ps(px, grow);
            qy = _mm256_mul_ps(vpy, grow);
        } else if (pass.mode == MTIBlurEffectFilter::kSpin) {
            __m256 sn = _mm256_set1_ps(pass.sine[j]), cs = _mm256_set1_ps(pass.cosine[j]);
            if (!full) sinCos8(t, sn, cs);
            qx = _mm256_fmsub_ps(px, cs, _mm256_mul_ps(vpy, sn));
            qy = _mm256_fmadd_ps(px, sn, _mm256_mul_ps(vpy, cs));
        } else {
            qx = _mm256_fmadd_ps(t, _mm256_set1_ps(pass.dx), px);
            qy = _mm256_fmadd_ps(t, _mm256_set1_ps(pass.dy), vpy);
        }
        // Undoes the mapping at the top: aspect, centre, then scale to pixels. The 0.5 removed is
        // the pixel centre added to column, so an unmoved tap of column 10 in a picture 100 wide
        // returns to 10.5 - 0.5 = 10, up to rounding.
        const __m256 X = _mm256_fmsub_ps(_mm256_fmadd_ps(qx, _mm256_set1_ps(f.inverseAspect), _mm256_set1_ps(pass.cx)),
                                         _mm256_set1_ps(f.width), _mm256_set1_ps(0.5f));
        const __m256 Y = _mm256_fmsub_ps(_mm256_add_ps(qy, _mm256_set1_ps(pass.cy)), _mm256_set1_ps(f.height),
                                         _mm256_set1_ps(0.5f));
        accumulate(input, f, X, Y, still ? weightSum : pass.weights[j], acc);
    }
    for (int i = 0; i < 8; ++i) _mm_storeu_ps(out + 4 * i, acc[i]);
}

} // namespace

TW_AVX2 void blurSpanAvx2(const BlurEffectPass& pass, const KernelInput& input, ImageSize size, int x, int y, int count,
                          float* out) {
    // Offsets are 32-bit, and the spin polynomials hold up to 0.5 radians.
    const bool small = static_cast<double>(input.rowStride) * input.height < std::numeric_limits<int>::max();
    // along[0] is -3.5 steps, the largest magnitude of the eight, so testing it covers the others.
    // A step of 0.1 gives 0.35 and passes; 0.15 gives 0.525 and sends the whole span to the
    // portable code.
    const bool shortArc = pass.mode != MTIBlurEffectFilter::kSpin || std::fabs(pass.along[0]) < 0.5f;
    if (!small || !shortArc) {
        blurSpanPortable(pass, input, size, x, y, count, out);
        return;
    }
    const Frame f{static_cast<float>(size.width), static_cast<float>(size.height), 1.0f / pass.aspect,
                  _mm256_set1_ps(static_cast<float>(input.width - 1)), _mm256_set1_ps(static_cast<float>(input.height - 1))};
    int i = 0;
    for (; i + 8 <= count; i += 8) blur8(pass, input, f, x + i, y, out + 4 * i);
    // The last one to seven pixels; x and out advance together so they continue where the groups
    // stopped.
    if (i < count) blurSpanPortable(pass, input, size, x + i, y, count - i, out + 4 * i);
}

} // namespace tw::finishing

#else

namespace tw::finishing {
// Keeps the function defined on other processors, so blurRegion can name it without a platform
// check of its own.
void blurSpanAvx2(const BlurEffectPass& pass, const KernelInput& input, ImageSize size, int x, int y, int count,
                  float* out) {
    blurSpanPortable(pass, input, size, x, y, count, out);
}
} // namespace tw::finishing

#endif
