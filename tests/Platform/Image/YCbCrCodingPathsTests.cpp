// The Y'CbCr coders' vector rows (AVX-512 and AVX2, each where this CPU has
// it) against their portable rows: the same codes and the same floats, bit for
// bit, for every encoding, depth, sampling and arrangement the fast rows take,
// on values that reach every branch of the curves (the table, the line below
// it, values only the exact curve answers, NaN and infinities) and on widths
// that leave columns to the portable tail.
#include "Platform/Image/CpuFeatures.h"
#if defined(TW_YCBCR_EMULATE_AVX512)
// Built into tests_platform_image_avx512_emulated too, whose AVX-512 rows run
// on AVX2 (Avx512Emulation/): there cpuHasAvx512() answers for the emulation.
#include "Avx512Emulation.h"
#endif
#include "Platform/Image/YCbCrDecoder.h"
#include "Platform/Image/YCbCrEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tw::test {
namespace {

constexpr std::uint8_t kSentinel = 0xA5;
constexpr std::size_t kPadding = 16; // bytes after each row, which no path may touch

struct Planes {
    YCbCrLayout layout;
    std::vector<std::vector<std::uint8_t>> bytes;
    MutableYCbCrPlanes view;

    explicit Planes(const YCbCrLayout& l) : layout(l) {
        view.layout = l;
        const std::size_t sample = std::size_t(l.bytesPerSample());
        const bool semi = l.arrangement == PlaneArrangement::semiPlanar;
        const std::size_t chromaRow = std::size_t(l.chromaWidth()) * sample * (semi ? 2 : 1);
        bytes.resize(std::size_t(l.planeCount()));
        for (int i = 0; i < l.planeCount(); ++i) {
            const std::size_t row = (i == 0 ? std::size_t(l.width) * sample : chromaRow) + kPadding;
            const int rows = i == 0 ? l.height : l.chromaHeight();
            bytes[std::size_t(i)].assign(row * std::size_t(rows), kSentinel);
            view.data[std::size_t(i)] = bytes[std::size_t(i)].data();
            view.strides[std::size_t(i)] = row;
        }
    }
};

// Ramps and noise across -0.3...2.5, with the curves' edges and the values no
// table holds scattered through, some inside a group of eight and some in the
// tail; the last two rows (below every edge) hold graded-like pixels, none
// negative and few bright, whose groups take the rows' unsigned shortcut.
PixelBuffer testPixels(int width, int height) {
    PixelBuffer pixels(width, height);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-0.3f, 2.5f);
    std::uniform_real_distribution<float> dark(-0.02f, 0.02f);
    std::uniform_real_distribution<float> graded(0.0f, 0.45f);
    std::uniform_real_distribution<float> shadow(0.0f, 0.02f);
    const std::size_t gradedFrom = pixels.pixelCount() - 2 * std::size_t(width);
    for (std::size_t i = 0; i < pixels.pixelCount(); ++i) {
        float* p = pixels.rgba.data() + 4 * i;
        for (int c = 0; c < 3; ++c) {
            const bool dim = (i + std::size_t(c)) % 3 == 0;
            p[c] = i >= gradedFrom ? (dim ? shadow(random) : graded(random)) : dim ? dark(random) : spread(random);
        }
        p[3] = 1;
    }
    const float inf = std::numeric_limits<float>::infinity();
    const float edges[] = {0.0f,          -0.0f,         1.0f / 256.0f, std::nextafter(1.0f / 256.0f, 0.0f),
                           2.0f,          std::nextafter(2.0f, 0.0f),   0.018f, -0.018f, std::nextafter(0.018f, 0.0f),
                           0.0031308f,    -0.0031308f,   0.0035f,       1e-30f, -5.0f, 40.0f, NAN, inf, -inf};
    std::size_t slot = 0;
    for (const float v : edges)
        for (int c = 0; c < 3; ++c, slot += 7) pixels.rgba[4 * (slot % pixels.pixelCount()) + std::size_t(c)] = v;
    return pixels;
}

// One vector path of the coders per case. Where this CPU lacks a path's
// instructions its case is skipped, so the run says which paths it compared.
enum class VectorPath { avx512, avx2 };

const char* vectorPathName(VectorPath path) { return path == VectorPath::avx512 ? "AVX512" : "AVX2"; }
std::string vectorCaseName(const ::testing::TestParamInfo<VectorPath>& info) { return vectorPathName(info.param); }
void PrintTo(VectorPath path, std::ostream* os) { *os << vectorPathName(path); }

// Skips the case unless this CPU runs the path; `fastest` is AVX-512 where it runs.
template <typename CodePath>
std::optional<CodePath> codePathHere(VectorPath path) {
    if (path == VectorPath::avx512) return cpuHasAvx512() ? std::optional(CodePath::fastest) : std::nullopt;
    return cpuHasAvx2Fma() ? std::optional(CodePath::avx2) : std::nullopt;
}

struct Case {
    const char* name;
    VideoColorEncoding encoding;
    int bitDepth;
    ChromaSampling sampling;
    PlaneArrangement arrangement;
    bool highBits;
};

class YCbCrEncoderPaths : public ::testing::TestWithParam<VectorPath> {};

TEST_P(YCbCrEncoderPaths, FastRowsWriteThePortableCodesBitForBit) {
    const auto path = codePathHere<YCbCrEncoder::CodePath>(GetParam());
    if (!path) GTEST_SKIP() << "this CPU lacks the path's instructions; its rows are not compared here";
    using enum ChromaSampling;
    using enum PlaneArrangement;
    const VideoColorEncoding bt709{YCbCrCoefficients::bt709, VideoRange::video, VideoPrimaries::rec709, VideoTransfer::bt709};
    const VideoColorEncoding srgbFull{YCbCrCoefficients::bt601, VideoRange::full, VideoPrimaries::rec709, VideoTransfer::sRGB};
    const VideoColorEncoding pq2020{YCbCrCoefficients::bt2020NonConstant, VideoRange::video, VideoPrimaries::bt2020,
                                    VideoTransfer::pq};
    const VideoColorEncoding bt709In2020{YCbCrCoefficients::bt2020NonConstant, VideoRange::full, VideoPrimaries::bt2020,
                                         VideoTransfer::bt709};
    const Case cases[] = {
        {"BT.709 8-bit 4:2:0 planar", bt709, 8, yuv420, planar, false},
        {"BT.709 10-bit 4:2:0 planar", bt709, 10, yuv420, planar, false},
        {"BT.709 8-bit 4:2:0 semi-planar", bt709, 8, yuv420, semiPlanar, false},
        {"BT.709 10-bit 4:2:2 planar", bt709, 10, yuv422, planar, false},
        {"sRGB full 10-bit 4:2:0 semi-planar, high bits", srgbFull, 10, yuv420, semiPlanar, true},
        {"sRGB full 8-bit 4:2:2 planar", srgbFull, 8, yuv422, planar, false},
        {"PQ BT.2020 10-bit 4:2:0 semi-planar, high bits", pq2020, 10, yuv420, semiPlanar, true},
        {"PQ BT.2020 10-bit 4:2:2 planar", pq2020, 10, yuv422, planar, false},
        {"BT.709 curve, BT.2020 primaries, 8-bit 4:2:0", bt709In2020, 8, yuv420, planar, false},
    };
    // 70 wide: 35 chroma columns, two groups of sixteen (four of eight) and
    // three left to the portable rows; 550 wide: the AVX2 rows' runs of 256
    // pixels twice and a shorter run after them.
    for (const int width : {70, 550})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(width) + " wide");
        const PixelBuffer pixels = testPixels(width, 8);
        const YCbCrLayout layout{width, 8, c.bitDepth, c.highBits, c.sampling, c.arrangement};
        const YCbCrEncoder encoder(c.encoding, c.bitDepth);
        Planes fast(layout), portable(layout);
        ASSERT_TRUE(encoder.encode(pixels, fast.view, 0, *path).has_value());
        ASSERT_TRUE(encoder.encode(pixels, portable.view, 0, YCbCrEncoder::CodePath::portable).has_value());
        for (std::size_t plane = 0; plane < fast.bytes.size(); ++plane) {
            const std::vector<std::uint8_t>& a = fast.bytes[plane];
            const std::vector<std::uint8_t>& b = portable.bytes[plane];
            for (std::size_t i = 0; i < a.size(); ++i)
                ASSERT_EQ(int(a[i]), int(b[i])) << "plane " << plane << ", byte " << i << " of row stride "
                                                << fast.view.strides[plane];
            const std::size_t stride = fast.view.strides[plane];
            for (std::size_t row = 0; row < a.size() / stride; ++row)
                for (std::size_t k = stride - kPadding; k < stride; ++k)
                    ASSERT_EQ(a[row * stride + k], kSentinel) << "plane " << plane << " wrote past row " << row;
        }
    }
}

// Random codes over the whole code range, video range's footroom and
// headroom included, so decoded values leave the transfer tables too.
void fillRandomCodes(Planes& planes, int bitDepth) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> code(0, (1 << bitDepth) - 1);
    const int shift = planes.layout.highBitAligned ? 16 - bitDepth : 0;
    for (auto& plane : planes.bytes) {
        if (bitDepth <= 8) {
            for (auto& byte : plane) byte = static_cast<std::uint8_t>(code(random));
        } else {
            for (std::size_t i = 0; i + 1 < plane.size(); i += 2) {
                const auto word = static_cast<std::uint16_t>(code(random) << shift);
                std::memcpy(plane.data() + i, &word, 2);
            }
        }
    }
}

class YCbCrDecoderPaths : public ::testing::TestWithParam<VectorPath> {};

TEST_P(YCbCrDecoderPaths, FastRowsGiveThePortableFloatsBitForBit) {
    const auto path = codePathHere<YCbCrDecoder::CodePath>(GetParam());
    if (!path) GTEST_SKIP() << "this CPU lacks the path's instructions; its rows are not compared here";
    using enum ChromaSampling;
    using enum PlaneArrangement;
    const VideoColorEncoding bt709{YCbCrCoefficients::bt709, VideoRange::video, VideoPrimaries::rec709, VideoTransfer::bt709};
    const VideoColorEncoding srgbFull{YCbCrCoefficients::bt601, VideoRange::full, VideoPrimaries::rec709, VideoTransfer::sRGB};
    const VideoColorEncoding hlg2020{YCbCrCoefficients::bt2020NonConstant, VideoRange::video, VideoPrimaries::bt2020,
                                     VideoTransfer::hlg};
    const VideoColorEncoding pq2020Full{YCbCrCoefficients::bt2020NonConstant, VideoRange::full, VideoPrimaries::bt2020,
                                        VideoTransfer::pq};
    const VideoColorEncoding bt709In2020{YCbCrCoefficients::bt2020NonConstant, VideoRange::video, VideoPrimaries::bt2020,
                                         VideoTransfer::bt709};
    const Case cases[] = {
        {"BT.709 8-bit 4:2:0 planar", bt709, 8, yuv420, planar, false},
        {"BT.709 8-bit 4:2:0 semi-planar", bt709, 8, yuv420, semiPlanar, false},
        {"BT.709 10-bit 4:2:2 planar", bt709, 10, yuv422, planar, false},
        {"sRGB full 8-bit 4:2:2 semi-planar", srgbFull, 8, yuv422, semiPlanar, false},
        {"HLG BT.2020 10-bit 4:2:0 semi-planar, high bits", hlg2020, 10, yuv420, semiPlanar, true},
        {"HLG BT.2020 10-bit 4:2:0 planar", hlg2020, 10, yuv420, planar, false},
        {"PQ BT.2020 full 10-bit 4:2:2 planar", pq2020Full, 10, yuv422, planar, false},
        {"BT.709 curve, BT.2020 primaries, 10-bit 4:2:0 semi-planar", bt709In2020, 10, yuv420, semiPlanar, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 38 wide: two groups of sixteen pixels (four of eight) and six left to the portable rows.
        Planes coded({38, 6, c.bitDepth, c.highBits, c.sampling, c.arrangement});
        fillRandomCodes(coded, c.bitDepth);
        const YCbCrPlanes planes{coded.layout, {coded.view.data[0], coded.view.data[1], coded.view.data[2]},
                                 coded.view.strides};
        const YCbCrDecoder decoder(c.encoding, c.bitDepth);
        PixelBuffer fast, portable;
        ASSERT_TRUE(decoder.decode(planes, fast, 0, *path).has_value());
        ASSERT_TRUE(decoder.decode(planes, portable, 0, YCbCrDecoder::CodePath::portable).has_value());
        for (std::size_t i = 0; i < fast.rgba.size(); ++i)
            ASSERT_EQ(std::memcmp(&fast.rgba[i], &portable.rgba[i], sizeof(float)), 0)
                << "pixel " << i / 4 << " channel " << i % 4 << ": " << fast.rgba[i] << " against " << portable.rgba[i];
    }
}

INSTANTIATE_TEST_SUITE_P(VectorRows, YCbCrEncoderPaths, ::testing::Values(VectorPath::avx512, VectorPath::avx2),
                         vectorCaseName);
INSTANTIATE_TEST_SUITE_P(VectorRows, YCbCrDecoderPaths, ::testing::Values(VectorPath::avx512, VectorPath::avx2),
                         vectorCaseName);

} // namespace
} // namespace tw::test
