// The colour cube kernel for CPUs with AVX2 and FMA, chosen at run time. Only
// the functions marked TW_AVX2 use those instructions; everything they call is
// intrinsics or other TW_AVX2 functions, so no AVX2 code leaks into inline
// functions shared with the portable build.
#include "Platform/Image/ColorCubeKernel.h"

#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/PowerCurveApprox.h"
#include "Platform/Image/TransferCurveAvx2.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define TW_AVX2 __attribute__((target("avx2,fma")))

namespace tw {

namespace {

constexpr int kChunk = 256;

// One direction of a transfer curve: below `split` the line slope * |x|, above
// it the power branch; odd extension by the sign bit.
struct Curve {
    float split;
    float slope;
    const color::PowerCurveApprox& power;
    const color::FastTransfer& transfer;
    bool encode;
};

float exactFallback(const Curve& curve, float v) { return curve.encode ? curve.transfer.encode(v) : curve.transfer.decode(v); }

const color::PowerCurveApprox& powerBranch(ColorSpace space, bool encode) {
    // BT.709: V = 1.099 L^0.45 - 0.099; L = ((V + 0.099) / 1.099)^(1/0.45).
    // sRGB:   V = 1.055 L^(1/2.4) - 0.055; L = ((V + 0.055) / 1.055)^2.4.
    static const color::PowerCurveApprox bt709Encode(0.45, 1.0, 0.0, 1.099, -0.099, -6);
    static const color::PowerCurveApprox bt709Decode(1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0, 0.0, -3);
    static const color::PowerCurveApprox srgbEncode(1.0 / 2.4, 1.0, 0.0, 1.055, -0.055, -9);
    static const color::PowerCurveApprox srgbDecode(2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0, 0.0, -4);
    if (space == ColorSpace::sRGB) return encode ? srgbEncode : srgbDecode;
    return encode ? bt709Encode : bt709Decode;
}

// The curve over `count` floats (RGBA). With keepAlpha every fourth value is
// copied unchanged.
TW_AVX2 void applyCurve(const Curve& curve, const float* in, float* out, int count, bool keepAlpha) {
    const avx2::Transfer8 r = avx2::loadTransfer(curve.split, curve.slope, curve.power);
    const int alphaLanes = keepAlpha ? 0x88 : 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 x = _mm256_loadu_ps(in + i);
        int fix = 0;
        __m256 result = avx2::transfer(r, x, fix);
        if (keepAlpha) result = _mm256_blend_ps(result, x, 0x88);
        _mm256_storeu_ps(out + i, result);
        fix &= ~alphaLanes;
        for (; fix != 0; fix &= fix - 1) {
            const int k = __builtin_ctz(static_cast<unsigned>(fix));
            out[i + k] = exactFallback(curve, in[i + k]);
        }
    }
    for (; i < count; ++i) out[i] = (keepAlpha && (i & 3) == 3) ? in[i] : exactFallback(curve, in[i]);
}

// Position along one axis: cell offset (in lattice steps) and fraction; see the
// portable kernel for the extrapolation rule.
struct Axis {
    int cell;
    float fraction;
};

inline Axis locate(float encoded, float scale, float lastCell, bool extrapolate) {
    float position = encoded * scale;
    if (!extrapolate) position = position > 0.0f ? (position < scale ? position : scale) : 0.0f;
    const float clamped = position > 0.0f ? (position < lastCell ? position : lastCell) : 0.0f;
    const int cell = static_cast<int>(clamped);
    return {cell, position - static_cast<float>(cell)};
}

// Trilinear lookup of encoded pixels. Two neighbours along red are adjacent in
// the table, so each 256-bit load holds a red pair and the green and blue
// interpolations run on both at once.
TW_AVX2 void trilinear(const ColorCubePayload& cube, const float* encoded, const float* in, float* out, int count) {
    const float* table = cube.table->data();
    const int n = cube.dimension;
    const float scale = static_cast<float>(n - 1);
    const float lastCell = static_cast<float>(n - 2);
    const std::size_t greenStride = static_cast<std::size_t>(n) * 4;
    const std::size_t blueStride = greenStride * static_cast<std::size_t>(n);
    for (int i = 0; i < count; ++i) {
        const float* e = encoded + 4 * i;
        const Axis r = locate(e[0], scale, lastCell, cube.extrapolate);
        const Axis g = locate(e[1], scale, lastCell, cube.extrapolate);
        const Axis b = locate(e[2], scale, lastCell, cube.extrapolate);
        const float* c = table + static_cast<std::size_t>(r.cell) * 4 + static_cast<std::size_t>(g.cell) * greenStride +
                         static_cast<std::size_t>(b.cell) * blueStride;
        const __m256 fg = _mm256_set1_ps(g.fraction);
        const __m256 v0 = _mm256_loadu_ps(c);
        const __m256 v1 = _mm256_loadu_ps(c + greenStride);
        const __m256 v2 = _mm256_loadu_ps(c + blueStride);
        const __m256 v3 = _mm256_loadu_ps(c + blueStride + greenStride);
        const __m256 near = _mm256_fmadd_ps(_mm256_sub_ps(v1, v0), fg, v0);
        const __m256 far = _mm256_fmadd_ps(_mm256_sub_ps(v3, v2), fg, v2);
        const __m256 both = _mm256_fmadd_ps(_mm256_sub_ps(far, near), _mm256_set1_ps(b.fraction), near);
        const __m128 left = _mm256_castps256_ps128(both);
        const __m128 right = _mm256_extractf128_ps(both, 1);
        const __m128 value = _mm_fmadd_ps(_mm_sub_ps(right, left), _mm_set1_ps(r.fraction), left);
        _mm_storeu_ps(out + 4 * i, _mm_mul_ps(value, _mm_set_ps(in[4 * i + 3], 1.0f, 1.0f, 1.0f)));
    }
}

} // namespace

bool colorCubeSpanAvx2Available() {
    static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return available;
}

TW_AVX2 void colorCubeSpanAvx2(const ColorCubePayload& cube, const float* in, float* out, int count) {
    alignas(32) float encoded[kChunk * 4];
    const bool linear = cube.colorSpace == ColorSpace::extendedLinearSRGB;
    const ColorSpace space = linear ? ColorSpace::itur709 : cube.colorSpace;
    const auto& transfer = color::FastTransfer::forSpace(space);
    const auto encodeLine = transfer.encodeBranches(), decodeLine = transfer.decodeBranches();
    const Curve encode{encodeLine.split, encodeLine.slope, powerBranch(space, true), transfer, true};
    const Curve decode{decodeLine.split, decodeLine.slope, powerBranch(space, false), transfer, false};
    for (int start = 0; start < count; start += kChunk) {
        const int n = count - start < kChunk ? count - start : kChunk;
        const float* from = in + 4 * start;
        float* to = out + 4 * start;
        if (linear) {
            trilinear(cube, from, from, to, n);
            continue;
        }
        applyCurve(encode, from, encoded, n * 4, false);
        trilinear(cube, encoded, from, to, n);
        applyCurve(decode, to, to, n * 4, true);
    }
}

} // namespace tw

#else

namespace tw {
bool colorCubeSpanAvx2Available() { return false; }
void colorCubeSpanAvx2(const ColorCubePayload&, const float*, float*, int) {}
} // namespace tw

#endif
