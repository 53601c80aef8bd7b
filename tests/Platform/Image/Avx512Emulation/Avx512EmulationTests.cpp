// The AVX-512 emulation's own checks, before the coders' rows are trusted to
// it (YCbCrCodingPathsTests.cpp runs them here): its per-128-bit-lane moves,
// written as loops, against the AVX2 instructions that do the same on 256 bits;
// its masks, lane by lane; products and sums that round on their own where
// the fused multiply-add rounds once; and that the coders, the colour cube and
// source over really take the emulated rows in this program.
#include "Avx512Emulation.h"

#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Image/ColorCubeKernel.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/YCbCrDecoder.h"
#include "Platform/Image/YCbCrEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tw::test {
namespace {

namespace emulation = avx512emulation;

// Random bits, so every element pattern (NaN, negative, past 16 bits) comes up.
struct Bits {
    alignas(64) std::uint32_t a[16], b[16];

    explicit Bits(unsigned seed) {
        std::mt19937 random(seed);
        for (int i = 0; i < 16; ++i) a[i] = random(), b[i] = random();
    }
};

template <typename V>
bool sameBits(const V& emulated, const __m512i& halves) {
    static_assert(sizeof(V) == sizeof(halves));
    return std::memcmp(&emulated, &halves, sizeof(V)) == 0;
}

TW_YCBCR_AVX512 __m512i asHalves(__m256 lo, __m256 hi) { return {_mm256_castps_si256(lo), _mm256_castps_si256(hi)}; }

// The first per-lane move whose emulation differs from AVX2 on either half, or "".
TW_YCBCR_AVX512 std::string firstPerLaneMoveThatDiffers(unsigned seed) {
    const Bits bits(seed);
    const __m512 a = _mm512_loadu_ps(bits.a), b = _mm512_loadu_ps(bits.b);
    const __m512i ai = _mm512_castps_si512(a), bi = _mm512_castps_si512(b);
    constexpr __mmask16 all = 0xFFFF;
    if (!sameBits(_mm512_shuffle_ps(a, b, 0x44), asHalves(_mm256_shuffle_ps(a.lo, b.lo, 0x44), _mm256_shuffle_ps(a.hi, b.hi, 0x44))))
        return "shuffle_ps 0x44";
    if (!sameBits(_mm512_shuffle_ps(a, b, 0xEE), asHalves(_mm256_shuffle_ps(a.lo, b.lo, 0xEE), _mm256_shuffle_ps(a.hi, b.hi, 0xEE))))
        return "shuffle_ps 0xEE";
    if (!sameBits(_mm512_shuffle_ps(a, b, 0x1B), asHalves(_mm256_shuffle_ps(a.lo, b.lo, 0x1B), _mm256_shuffle_ps(a.hi, b.hi, 0x1B))))
        return "shuffle_ps 0x1B";
    if (!sameBits(_mm512_maskz_unpacklo_ps(all, a, b),
                  asHalves(_mm256_unpacklo_ps(a.lo, b.lo), _mm256_unpacklo_ps(a.hi, b.hi))))
        return "unpacklo_ps";
    if (!sameBits(_mm512_maskz_unpackhi_ps(all, a, b),
                  asHalves(_mm256_unpackhi_ps(a.lo, b.lo), _mm256_unpackhi_ps(a.hi, b.hi))))
        return "unpackhi_ps";
    if (!sameBits(_mm512_shuffle_epi8(ai, bi), {_mm256_shuffle_epi8(ai.lo, bi.lo), _mm256_shuffle_epi8(ai.hi, bi.hi)}))
        return "shuffle_epi8";
    // Signed values of every size, so both ends saturate.
    const __m512i narrow = _mm512_maskz_srl_epi32(all, ai, _mm_cvtsi32_si128(12));
    const __m512i small = _mm512_sub_epi32(narrow, _mm512_set1_epi32(1 << 19));
    if (!sameBits(_mm512_packus_epi32(ai, small), {_mm256_packus_epi32(ai.lo, small.lo), _mm256_packus_epi32(ai.hi, small.hi)}))
        return "packus_epi32";
    return "";
}

TEST(Avx512Emulation, PerLaneMovesMatchTheAvx2InstructionsOnEachHalf) {
    if (!cpuHasAvx2Fma()) GTEST_SKIP() << "the emulation runs on AVX2 and FMA, which this CPU lacks";
    for (unsigned seed = 1; seed <= 20; ++seed) EXPECT_EQ(firstPerLaneMoveThatDiffers(seed), "") << "seed " << seed;
}

struct MaskResults {
    __mmask16 less, greater;
    alignas(64) float blended[16], zeroed[16];
    alignas(64) int moved[16], truncated[16];
};

TW_YCBCR_AVX512 MaskResults maskResults(const float* x, const float* y, __mmask16 k) {
    const __m512 a = _mm512_loadu_ps(x), b = _mm512_loadu_ps(y);
    MaskResults r;
    r.less = _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ);
    r.greater = _mm512_cmpgt_epi32_mask(_mm512_maskz_cvttps_epi32(0xFFFF, a), _mm512_maskz_cvttps_epi32(0xFFFF, b));
    _mm512_store_ps(r.blended, _mm512_mask_blend_ps(k, a, b));
    _mm512_store_ps(r.zeroed, _mm512_maskz_add_round_ps(k, a, b, _MM_FROUND_CUR_DIRECTION));
    _mm512_store_si512(r.moved, _mm512_mask_mov_epi32(_mm512_set1_epi32(-7), k, _mm512_maskz_cvttps_epi32(0xFFFF, a)));
    _mm512_store_si512(r.truncated, _mm512_maskz_cvttps_epi32(k, a));
    return r;
}

// Lane i answers to bit i, in both halves, with NaN and out-of-range values among the lanes.
TEST(Avx512Emulation, MasksSelectLaneByLane) {
    if (!cpuHasAvx2Fma()) GTEST_SKIP() << "the emulation runs on AVX2 and FMA, which this CPU lacks";
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float x[16] = {1, -2, nan, 4, 3e9f, -inf, 0.5f, 7, -8, 9.75f, 10, nan, -3e9f, 13, 14, -0.0f};
    const float y[16] = {2, -3, 1, nan, 0, 1, 0.25f, 8, -7, 9, -10, 11, 0, 13, 15, 0.0f};
    const __mmask16 k = 0xA53C;
    const MaskResults r = maskResults(x, y, k);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("lane " + std::to_string(i));
        const bool on = (k >> i) & 1;
        // Out of range and NaN truncate to the integer indefinite, as the instruction does.
        const int t = std::isnan(x[i]) || std::fabs(x[i]) >= 2147483648.0f ? std::numeric_limits<int>::min()
                                                                            : static_cast<int>(x[i]);
        const int u = std::isnan(y[i]) || std::fabs(y[i]) >= 2147483648.0f ? std::numeric_limits<int>::min()
                                                                            : static_cast<int>(y[i]);
        EXPECT_EQ((r.less >> i) & 1, x[i] < y[i] ? 1 : 0);
        EXPECT_EQ((r.greater >> i) & 1, t > u ? 1 : 0);
        const float blended = on ? y[i] : x[i];
        EXPECT_EQ(std::memcmp(&r.blended[i], &blended, sizeof(float)), 0);
        const float sum = on ? x[i] + y[i] : 0.0f;
        EXPECT_EQ(std::memcmp(&r.zeroed[i], &sum, sizeof(float)), 0);
        EXPECT_EQ(r.moved[i], on ? t : -7);
        EXPECT_EQ(r.truncated[i], on ? t : 0);
    }
}

TW_YCBCR_AVX512 void productsAndSums(float a, float c, float& separate, float& fused) {
    constexpr int round = _MM_FROUND_CUR_DIRECTION;
    const __m512 va = _mm512_set1_ps(a), vc = _mm512_set1_ps(c);
    alignas(64) float out[16];
    _mm512_store_ps(out, _mm512_maskz_add_round_ps(0xFFFF, _mm512_maskz_mul_round_ps(0xFFFF, va, va, round), vc, round));
    separate = out[15];
    _mm512_store_ps(out, _mm512_maskz_fmadd_round_ps(0xFFFF, va, va, vc, round));
    fused = out[15];
}

// (1 + 2^-12)² - (1 + 2^-11) is 2^-24 exactly, and 0 once the square is rounded.
TEST(Avx512Emulation, ProductsAndSumsRoundOnTheirOwnAndFusedOnesOnce) {
    if (!cpuHasAvx2Fma()) GTEST_SKIP() << "the emulation runs on AVX2 and FMA, which this CPU lacks";
    float separate = -1, fused = -1;
    productsAndSums(1.0f + std::ldexp(1.0f, -12), -(1.0f + std::ldexp(1.0f, -11)), separate, fused);
    EXPECT_EQ(separate, 0.0f);
    EXPECT_EQ(fused, std::ldexp(1.0f, -24));
}

// A row of 32 pixels, one group of the sixteen-lane rows: each coder loads
// through the emulation when asked for its fastest rows, and not for AVX2.
TEST(Avx512Emulation, TheCodersRunTheEmulatedRows) {
    if (!cpuHasAvx2Fma()) GTEST_SKIP() << "the emulation runs on AVX2 and FMA, which this CPU lacks";
    const VideoColorEncoding bt709{YCbCrCoefficients::bt709, VideoRange::video, VideoPrimaries::rec709, VideoTransfer::bt709};
    const YCbCrLayout layout{32, 2, 8, false, ChromaSampling::yuv420, PlaneArrangement::planar};
    std::vector<std::uint8_t> luma(64, 0), cb(16, 0), cr(16, 0);
    const MutableYCbCrPlanes out{layout, {luma.data(), cb.data(), cr.data()}, {32, 16, 16}};
    PixelBuffer pixels(32, 2);
    for (std::size_t i = 0; i < pixels.rgba.size(); ++i) pixels.rgba[i] = 0.01f * static_cast<float>(i % 97);
    const YCbCrEncoder encoder(bt709, 8);
    const YCbCrDecoder decoder(bt709, 8);
    const YCbCrPlanes planes{layout, {luma.data(), cb.data(), cr.data()}, out.strides};
    PixelBuffer decoded;
    for (const bool fastest : {false, true}) {
        SCOPED_TRACE(fastest ? "fastest" : "AVX2");
        unsigned long before = emulation::loads;
        ASSERT_TRUE(
            encoder.encode(pixels, out, 1, fastest ? YCbCrEncoder::CodePath::fastest : YCbCrEncoder::CodePath::avx2)
                .has_value());
        EXPECT_EQ(emulation::loads > before, fastest);
        before = emulation::loads;
        ASSERT_TRUE(
            decoder.decode(planes, decoded, 1, fastest ? YCbCrDecoder::CodePath::fastest : YCbCrDecoder::CodePath::avx2)
                .has_value());
        EXPECT_EQ(emulation::loads > before, fastest);
    }
}

// The cube's sixteen-lane rows load through the emulation in this program,
// and its AVX2 rows do not.
TEST(Avx512Emulation, TheCubeRunsTheEmulatedRows) {
    if (!cpuHasAvx2Fma()) GTEST_SKIP() << "the emulation runs on AVX2 and FMA, which this CPU lacks";
    auto table = std::make_shared<std::vector<float>>();
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) table->insert(table->end(), {float(r), float(g), float(b), 1.0f});
    const ColorCubePayload cube{table, 2, true, ColorSpace::itur709};
    std::vector<float> in(4 * 32, 0.25f), out(in.size());
    ASSERT_TRUE(colorCubeSpanAvx512Available());
    unsigned long before = emulation::loads;
    colorCubeSpanAvx2(cube, in.data(), out.data(), 32);
    EXPECT_EQ(emulation::loads, before);
    colorCubeSpanAvx512(cube, in.data(), out.data(), 32);
    EXPECT_GT(emulation::loads, before);
    EXPECT_NEAR(out[0], 0.25f, 1e-4f);
}

// So do source over's four-pixel rows, through the kernel the registry holds.
TEST(Avx512Emulation, SourceOverRunsTheEmulatedRows) {
    if (!cpuHasAvx2Fma()) GTEST_SKIP() << "the emulation runs on AVX2 and FMA, which this CPU lacks";
    const PointKernel& over = KernelRegistry::shared().entry(builtin::sourceOver).point;
    ASSERT_TRUE(over);
    std::vector<float> front(4 * 8, 0.5f), back(4 * 8, 0.25f), out(front.size());
    const float* in[] = {front.data(), back.data()};
    const unsigned long before = emulation::loads;
    over(in, out.data(), 8, 0, 0, {8, 1}, {}, nullptr);
    EXPECT_GT(emulation::loads, before);
    EXPECT_FLOAT_EQ(out[3], 0.5f + 0.25f * 0.5f);
}

} // namespace
} // namespace tw::test
