// The coders' table-free BT.709 and sRGB curves against the curves computed in
// double precision: the curves themselves, and the codes a frame gets when it
// is decoded or coded through them (both code paths), at 8 and 10 bits.
#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/YCbCrAvx2.h"
#include "Platform/Image/YCbCrDecoder.h"
#include "Platform/Image/YCbCrEncoder.h"
#include "Platform/Image/YCbCrMath.h"
#include "Platform/Image/YCbCrPowerTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace tw::test {
namespace {

// Works on the magnitude and puts the sign back at the end, so the curve is odd and -0.0 stays
// -0.0: for BT.709, -0.01 becomes 4.5 * 0.01 = 0.045 and returns -0.045. Any transfer other than
// sRGB takes the BT.709 branch, so callers must pass one of those two.
double exactEncode(VideoTransfer transfer, double linear) {
    const double a = std::fabs(linear);
    double v;
    if (transfer == VideoTransfer::sRGB) v = a <= 0.0031308 ? 12.92 * a : 1.055 * std::pow(a, 1 / 2.4) - 0.055;
    else v = a < 0.018 ? 4.5 * a : 1.099 * std::pow(a, 0.45) - 0.099;
    return std::copysign(v, linear);
}

// The inverse of exactEncode, with the same handling of the sign. Its thresholds are the encoder's
// carried through the straight line: 4.5 * 0.018 = 0.081 for BT.709, and 12.92 * 0.0031308 is
// about 0.04045 for sRGB. A change to one function's split therefore needs the matching change in
// the other.
double exactDecode(VideoTransfer transfer, double signal) {
    const double a = std::fabs(signal);
    double l;
    if (transfer == VideoTransfer::sRGB) l = a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4);
    else l = a < 0.081 ? a / 4.5 : std::pow((a + 0.099) / 1.099, 1 / 0.45);
    return std::copysign(l, signal);
}

// Sweeps the float curves against the double-precision ones and keeps the largest error, then
// checks the inputs a curve must hand back as unanswered.
TEST(YCbCrPowerTransfer, FollowsTheCurvesInDoublePrecision) {
    struct Case {
        const char* name;
        std::optional<ycbcr::PowerTransfer> curve;
        VideoTransfer transfer;
        bool encode;
    };
    const Case cases[] = {
        {"BT.709 encode", ycbcr::encodingPowerTransfer(VideoTransfer::bt709), VideoTransfer::bt709, true},
        {"BT.709 decode", ycbcr::decodingPowerTransfer(VideoTransfer::bt709), VideoTransfer::bt709, false},
        {"sRGB encode", ycbcr::encodingPowerTransfer(VideoTransfer::sRGB), VideoTransfer::sRGB, true},
        {"sRGB decode", ycbcr::decodingPowerTransfer(VideoTransfer::sRGB), VideoTransfer::sRGB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The curve is dereferenced below without a further check, so an empty optional has to end
        // the test here.
        ASSERT_TRUE(c.curve.has_value());
        double worst = 0;
        // Both sides of zero, across both splits, the whole coded range and well past it.
        for (float x = -3.0f; x < 40.0f; x += x < 3.0f ? 0.0001173f : 0.0371f) {
            // Starts true because the curve reports a value it cannot answer by clearing the flag.
            bool answered = true;
            const float value = (*c.curve)(x, answered);
            ASSERT_TRUE(answered) << x;
            const double exact = c.encode ? exactEncode(c.transfer, x) : exactDecode(c.transfer, x);
            // The error is absolute while the exact result is at most 1 and relative above that.
            // An exact 4.0 missed by 2e-6 counts as 5e-7, while an exact 0.01 missed by 2e-8 still
            // counts as 2e-8, so tiny results near black do not inflate the figure.
            worst = std::max(worst, std::fabs(value - exact) / std::max(1.0, std::fabs(exact)));
        }
        EXPECT_LT(worst, 1e-6);
        bool zeroAnswered = true;
        // Compares the sign bit because -0.0f == 0.0f holds, so an ordinary comparison would not
        // notice a lost sign.
        EXPECT_EQ(std::signbit((*c.curve)(-0.0f, zeroAnswered)), true);
        for (const float beyond : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(), 1e9f}) {
            bool answered = true;
            (void)(*c.curve)(beyond, answered);
            EXPECT_FALSE(answered) << beyond << " is left to the exact curve";
        }
    }
    // The optional is empty for transfers that have no power curve, which is how a caller learns
    // that it needs another way to compute them.
    EXPECT_FALSE(ycbcr::encodingPowerTransfer(VideoTransfer::pq).has_value());
    EXPECT_FALSE(ycbcr::decodingPowerTransfer(VideoTransfer::hlg).has_value());
}

#if defined(__x86_64__)
// Eight values through the vector rows' unchecked curve.
TW_YCBCR_AVX2 void lowOctaveLanes(const ycbcr::PowerTransfer& curve, const float* in, float* out) {
    // The unaligned load and store let the test pass pointers into ordinary vectors, but both must
    // have eight floats available.
    _mm256_storeu_ps(out, ycbcr::avx2::powerInLowOctaves(ycbcr::avx2::loadPower(curve), _mm256_loadu_ps(in)));
}

// The vector rows skip the curve's range check below lowOctavesLimit(): up to
// it (and on both sides of zero) the unchecked lanes must give the checked
// curve's floats, or a limit set too high would code highlights wrongly.
TEST(YCbCrPowerTransfer, TheUncheckedLanesMatchTheCurveUpToTheirLimit) {
    // Has to come before the first lowOctaveLanes call, since AVX2 instructions fault on a CPU
    // without them.
    if (!cpuHasAvx2Fma()) GTEST_SKIP() << "no AVX2 on this CPU";
    const std::pair<const char*, std::optional<ycbcr::PowerTransfer>> curves[] = {
        {"BT.709 encode", ycbcr::encodingPowerTransfer(VideoTransfer::bt709)},
        {"BT.709 decode", ycbcr::decodingPowerTransfer(VideoTransfer::bt709)},
        {"sRGB encode", ycbcr::encodingPowerTransfer(VideoTransfer::sRGB)},
        {"sRGB decode", ycbcr::decodingPowerTransfer(VideoTransfer::sRGB)},
    };
    for (const auto& [name, curve] : curves) {
        SCOPED_TRACE(name);
        const float limit = curve->lowOctavesLimit();
        // The limit must lie above the split, or the sweep would not reach the power branch at
        // all.
        ASSERT_GT(limit, curve->split);
        std::vector<float> values;
        // Multiplying by 1.0013 spaces the samples evenly per octave, from half the split, on the
        // straight line, up into the power branch. The split must be above zero for x to advance.
        for (float x = curve->split * 0.5f; x < limit; x *= 1.0013f) values.push_back(x);
        float justBelow = limit;
        // Adds the eight floats directly below the limit, where a limit set slightly too high
        // would show first. The limit itself is left out.
        for (int k = 0; k < 8; ++k) values.push_back(justBelow = std::nextafter(justBelow, 0.0f));
        values.push_back(curve->split);
        // The size is fixed before the loop because the loop appends to the same vector; testing
        // values.size() instead would never end.
        const std::size_t count = values.size();
        for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
        while (values.size() % 8 != 0) values.push_back(0.0f);
        // Sized after the padding to a multiple of eight, so the last group is read and written
        // within both vectors.
        std::vector<float> lanes(values.size());
        for (std::size_t i = 0; i < values.size(); i += 8) lowOctaveLanes(*curve, values.data() + i, lanes.data() + i);
        for (std::size_t i = 0; i < values.size(); ++i) {
            bool answered = true;
            const float expected = (*curve)(values[i], answered);
            ASSERT_TRUE(answered) << values[i];
            // Compares bit patterns, so a difference in the last place or in the sign of a zero
            // fails.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(lanes[i]), std::bit_cast<std::uint32_t>(expected)) << values[i];
        }
    }
}
#endif

// 4:2:0 planar frames of 16-bit samples (only the low bits used at 8 bits).
struct Frame {
    // Declared before the planes; the constructor body reads the finished layout to size them.
    // Samples take one byte up to 8 bits and a two-byte word above that, as get and set show.
    YCbCrLayout layout;
    std::vector<std::uint8_t> planes[3];

    Frame(int width, int height, int bitDepth) : layout{width, height, bitDepth, false, ChromaSampling::yuv420,
                                                       PlaneArrangement::planar} {
        planes[0].assign(std::size_t(width * height * layout.bytesPerSample()), 0);
        for (int i = 1; i < 3; ++i)
            planes[i].assign(std::size_t(layout.chromaWidth() * layout.chromaHeight() * layout.bytesPerSample()), 0);
    }
    // Rows are packed without padding, so the stride in bytes is the plane's width times the
    // sample size: 256 luma samples of two bytes give 512.
    std::size_t stride(int plane) const {
        return std::size_t((plane == 0 ? layout.width : layout.chromaWidth()) * layout.bytesPerSample());
    }
    // Words are read with memcpy because the planes are byte vectors; this avoids a misaligned or
    // aliasing access and uses the machine's byte order, as set does.
    int get(int plane, int x, int y) const {
        const std::size_t at = std::size_t(y) * stride(plane) + std::size_t(x * layout.bytesPerSample());
        if (layout.bitDepth <= 8) return planes[plane][at];
        std::uint16_t word;
        std::memcpy(&word, planes[plane].data() + at, 2);
        return word;
    }
    // The code is narrowed without a range check, so callers must keep it between 0 and the
    // largest code of the bit depth.
    void set(int plane, int x, int y, int code) {
        const std::size_t at = std::size_t(y) * stride(plane) + std::size_t(x * layout.bytesPerSample());
        if (layout.bitDepth <= 8) {
            planes[plane][at] = static_cast<std::uint8_t>(code);
            return;
        }
        const auto word = static_cast<std::uint16_t>(code);
        std::memcpy(planes[plane].data() + at, &word, 2);
    }
    // The view points into this frame's vectors, so the frame must outlive it.
    YCbCrPlanes view() const {
        return {layout, {planes[0].data(), planes[1].data(), planes[2].data()}, {stride(0), stride(1), stride(2)}};
    }
    MutableYCbCrPlanes mutableView() {
        return {layout, {planes[0].data(), planes[1].data(), planes[2].data()}, {stride(0), stride(1), stride(2)}};
    }
};

// The encoder's maths in double precision with the exact curve: each pixel's
// Y' and each 2 x 2 block's mean Cb and Cr, rounded half up and clipped.
Frame referenceCodes(const PixelBuffer& pixels, const VideoColorEncoding& encoding, int bitDepth) {
    // The reference does not read the encoding's primaries, so it suits encodings that need no
    // gamut conversion from the pixels' own.
    Frame frame(pixels.width, pixels.height, bitDepth);
    const ycbcr::CodeScale scale = ycbcr::codeScale(encoding.range, bitDepth);
    const ycbcr::LumaCoefficients k = ycbcr::coefficients(encoding.matrix);
    // Adding 0.5 before floor rounds halves up. With an offset of 16 and a factor of 219, a
    // normalised 0.5 gives 125.5 and so code 126.
    const auto code = [&](double normalised, double offset, double factor) {
        return static_cast<int>(std::clamp(std::floor(normalised * factor + offset + 0.5), 0.0, double(scale.maxCode)));
    };
    // Walks the chroma samples and visits the four pixels under each one, so the frame's width and
    // height must both be even.
    for (int cy = 0; cy < frame.layout.chromaHeight(); ++cy)
        for (int cx = 0; cx < frame.layout.chromaWidth(); ++cx) {
            double cb = 0, cr = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int x = 2 * cx + dx, y = 2 * cy + dy;
                    const float* p = pixels.pixel(x, y);
                    const double r = exactEncode(encoding.transfer, p[0]), g = exactEncode(encoding.transfer, p[1]),
                                 b = exactEncode(encoding.transfer, p[2]);
                    // Green takes what red and blue leave of 1, so the weights sum to 1 and a
                    // neutral grey gets zero chroma.
                    const double luma = k.kr * r + (1.0 - k.kr - k.kb) * g + k.kb * b;
                    // The divisor scales the difference to -0.5...0.5, and the 4 makes the sum a
                    // mean. Pure blue has b = 1 and luma = kb, giving 0.5, so one such pixel adds
                    // 0.125. The mean is taken before any rounding, so chroma is rounded once.
                    cb += (b - luma) / (2 * (1 - k.kb)) / 4;
                    cr += (r - luma) / (2 * (1 - k.kr)) / 4;
                    frame.set(0, x, y, code(luma, scale.lumaOffset, scale.lumaScale));
                }
            frame.set(1, cx, cy, code(cb, scale.chromaOffset, scale.chromaScale));
            frame.set(2, cx, cy, code(cr, scale.chromaOffset, scale.chromaScale));
        }
    return frame;
}

// Totals over all three planes together, so luma dominates the share of differing samples in
// 4:2:0.
struct CodeDifference {
    int largest = 0;
    std::size_t differing = 0;
    std::size_t total = 0;
};

// Sizes come from the first frame's layout; the second must have the same dimensions and sampling.
CodeDifference compare(const Frame& a, const Frame& b) {
    CodeDifference d;
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane == 0 ? a.layout.width : a.layout.chromaWidth();
        const int h = plane == 0 ? a.layout.height : a.layout.chromaHeight();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x, ++d.total) {
                const int delta = std::abs(a.get(plane, x, y) - b.get(plane, x, y));
                d.largest = std::max(d.largest, delta);
                d.differing += delta != 0;
            }
    }
    return d;
}

struct CodingCase {
    const char* name;
    VideoColorEncoding encoding;
    int bitDepth;
};

// Shared by the encoding and decoding tests. Both go through exactEncode, so the transfers here
// must stay BT.709 or sRGB.
const CodingCase kCodingCases[] = {
    {"BT.709 video range 8-bit", {YCbCrCoefficients::bt709, VideoRange::video, VideoPrimaries::rec709, VideoTransfer::bt709}, 8},
    {"BT.709 video range 10-bit", {YCbCrCoefficients::bt709, VideoRange::video, VideoPrimaries::rec709, VideoTransfer::bt709}, 10},
    {"sRGB full range 10-bit", {YCbCrCoefficients::bt601, VideoRange::full, VideoPrimaries::rec709, VideoTransfer::sRGB}, 10},
};

// Linear light across the SDR range and past it, negative components and the
// dark end where the line meets the power branch.
PixelBuffer linearPixels(int width, int height) {
    PixelBuffer pixels(width, height);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> spread(-0.1f, 1.3f);
    std::uniform_real_distribution<float> dark(-0.03f, 0.03f);
    // One pixel in five is drawn from the dark range and the rest from the wide one; the fixed
    // seed keeps the frame the same from run to run.
    for (std::size_t i = 0; i < pixels.pixelCount(); ++i) {
        float* p = pixels.rgba.data() + 4 * i;
        for (int c = 0; c < 3; ++c) p[c] = i % 5 == 0 ? dark(random) : spread(random);
        p[3] = 1;
    }
    return pixels;
}

TEST(YCbCrPowerTransfer, CodedFramesStayWithinOneCodeOfTheExactCoding) {
    const PixelBuffer pixels = linearPixels(256, 64);
    for (const CodingCase& c : kCodingCases) {
        SCOPED_TRACE(c.name);
        const Frame expected = referenceCodes(pixels, c.encoding, c.bitDepth);
        const YCbCrEncoder encoder(c.encoding, c.bitDepth);
        for (const auto path : {YCbCrEncoder::CodePath::fastest, YCbCrEncoder::CodePath::portable}) {
            Frame coded(pixels.width, pixels.height, c.bitDepth);
            ASSERT_TRUE(encoder.encode(pixels, coded.mutableView(), 0, path).has_value());
            // A 256 x 64 frame has 16384 luma and 2 * 4096 chroma samples, 24576 in all. Integer
            // division by 500 gives 49, so at most 48 samples may differ.
            const CodeDifference d = compare(coded, expected);
            EXPECT_LE(d.largest, 1);
            // Only values within a hair of a rounding boundary may land on the other code.
            EXPECT_LT(d.differing, d.total / 500) << d.differing << " of " << d.total;
        }
    }
}

// Decodes random codes and codes the result again with the double-precision reference, so a
// lasting difference points to the decoder rather than to the production encoder.
TEST(YCbCrPowerTransfer, DecodedFramesCodeBackToTheirOwnCodes) {
    for (const CodingCase& c : kCodingCases) {
        SCOPED_TRACE(c.name);
        // Every luma code against chroma codes around neutral and out to the gamut's edge.
        Frame source(256, 64, c.bitDepth);
        std::mt19937 random(5);
        const int top = (1 << c.bitDepth) - 1;
        const int middle = 1 << (c.bitDepth - 1);
        // At 10 bits the middle is 512 and chroma runs from 342 to 682; at 8 bits it is 128, with
        // 86 to 170. Luma covers the full code range, including codes outside video range, whose
        // negative light the sign-preserving curve can carry back.
        std::uniform_int_distribution<int> luma(0, top), chroma(middle - middle / 3, middle + middle / 3);
        for (int y = 0; y < source.layout.height; ++y)
            for (int x = 0; x < source.layout.width; ++x) source.set(0, x, y, luma(random));
        for (int plane = 1; plane < 3; ++plane)
            for (int y = 0; y < source.layout.chromaHeight(); ++y)
                for (int x = 0; x < source.layout.chromaWidth(); ++x) source.set(plane, x, y, chroma(random));
        const YCbCrDecoder decoder(c.encoding, c.bitDepth);
        for (const auto path : {YCbCrDecoder::CodePath::fastest, YCbCrDecoder::CodePath::portable}) {
            PixelBuffer linear;
            ASSERT_TRUE(decoder.decode(source.view(), linear, 0, path).has_value());
            // referenceCodes averages the four decoded pixels of a block back into one chroma
            // pair, which is then compared with the pair the block was decoded from.
            const CodeDifference d = compare(referenceCodes(linear, c.encoding, c.bitDepth), source);
            EXPECT_LE(d.largest, 1);
            EXPECT_LT(d.differing, d.total / 500) << d.differing << " of " << d.total;
        }
    }
}

} // namespace
} // namespace tw::test
