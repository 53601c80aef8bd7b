/*
 * Checks wide-gamut and high-dynamic-range colour, from the matrices and transfer curves up to
 * whole YCbCr frames. Linear 1.0 stands for reference white, 203 cd/m², so highlights decode to
 * values above 1. Frame10 builds 10-bit frames in memory and hands out plane views of them, which
 * the decoder turns into linear pixels and the encoder turns back into codes. The fast paths are
 * compared with exact per-value functions, and the malformed-frame cases each spoil one property
 * of a usable frame to reach one particular error.
 */
#include "Platform/Image/RenderContext.h"
#include "Platform/Image/WideColorMath.h"
#include "Platform/Image/YCbCrDecoder.h"
#include "Platform/Image/YCbCrEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace tw::test {
namespace {

using color::Matrix3;

TEST(WideColorMath, BT2020AndRec709MatricesComeFromThePrimariesAndInvert) {
    // Nine values make a 3 by 3 matrix, so the indices divisible by 4 (0, 4 and 8) are its
    // diagonal.
    const Matrix3 round = color::rec709ToBT2020() * color::bt2020ToRec709();
    for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(round.m[i], i % 4 == 0 ? 1.0 : 0.0, 1e-12) << i;
    // The published BT.2020 -> BT.709 conversion, to its four decimals.
    const double published[9] = {1.6605, -0.5876, -0.0728, -0.1246, 1.1329, -0.0083, -0.0182, -0.1006, 1.1187};
    for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(color::bt2020ToRec709().m[i], published[i], 1e-4) << i;
    // Both sets of primaries share one white point, so each row of the matrix sums to 1 and white
    // must stay white.
    const Float3 white = color::bt2020ToRec709().apply({1, 1, 1});
    for (const float c : white) EXPECT_NEAR(c, 1.0f, 1e-6f);
    const Float3 weights = color::luminanceWeights(color::kBT2020Primaries);
    EXPECT_NEAR(weights[0], 0.2627f, 1e-4f);
    EXPECT_NEAR(weights[1], 0.6780f, 1e-4f);
}

TEST(WideColorMath, PQIsAbsoluteWithReferenceWhiteAtOne) {
    EXPECT_NEAR(color::pqEncode(1.0f), 0.5806f, 1e-3f);  // 203 cd/m²: 58 % PQ
    EXPECT_NEAR(color::pqDecode(1.0f), 10000.0f / 203.0f, 1e-2f);
    EXPECT_EQ(color::pqDecode(0.0f), 0.0f);
    // The negative value must come back negative, so the curve has to keep the sign. 49 lies just
    // under the PQ peak of 10000 / 203, about 49.26. The tolerance grows with the value: 2e-4 at
    // -2, but 4.9e-3 at 49.
    for (const float linear : {-2.0f, 0.0001f, 0.01f, 0.18f, 1.0f, 4.9f, 20.0f, 49.0f}) {
        const float back = color::pqDecode(color::pqEncode(linear));
        EXPECT_NEAR(back, linear, std::fabs(linear) * 1e-4f) << linear;
    }
}

TEST(WideColorMath, HLGReferenceWhiteIsOneAndHighlightsGoAbove) {
    const Float3 weights = color::luminanceWeights(color::kBT2020Primaries);
    // HLG decoding takes the whole triple and the luminance weights because its display step
    // scales the three channels by a power of their common luminance. Signal 0.75 gives scene
    // light of about 0.265, and 0.265 to the power 1.2 is about 0.203 of a 1000 cd/m² peak, which
    // is reference white.
    EXPECT_NEAR(color::hlgDecode({0.75f, 0.75f, 0.75f}, weights)[0], 1.0f, 2e-3f);
    const Float3 highlight = color::hlgDecode({0.9f, 0.9f, 0.9f}, weights);
    EXPECT_GT(highlight[0], 2.5f);  // about 522 cd/m²
    EXPECT_NEAR(color::hlgDecode({1, 1, 1}, weights)[1], 1000.0f / 203.0f, 1e-2f);
    // The coloured triples matter here: with unequal channels the encoder has to undo a scale that
    // depends on all three, which a grey alone would not prove.
    for (const Float3 signal : {Float3{0.9f, 0.4f, 0.2f}, Float3{0.1f, 0.05f, 0.3f}, Float3{0.75f, 0.75f, 0.75f}}) {
        const Float3 back = color::hlgEncode(color::hlgDecode(signal, weights), weights);
        for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(back[c], signal[c], 1e-5f);
    }
    EXPECT_EQ(color::hlgDecode({0, 0, 0}, weights)[0], 0.0f);
}

// A 10-bit frame in memory, planar or semi-planar, filled with one code triple
// per pixel from `codes`.
struct Frame10 {
    YCbCrLayout layout;
    // Chroma is held twice, as separate planes and interleaved. set() keeps both in step, so
    // planes() can show either arrangement without converting.
    std::vector<std::uint16_t> luma, cb, cr, interleaved;

    Frame10(int w, int h, ChromaSampling sampling, PlaneArrangement arrangement, bool highBits) {
        layout = {w, h, 10, highBits, sampling, arrangement};
        luma.assign(std::size_t(w) * h, 0);
        const std::size_t chroma = std::size_t(layout.chromaWidth()) * layout.chromaHeight();
        cb.assign(chroma, 512);
        cr.assign(chroma, 512);
        interleaved.assign(2 * chroma, 512);
    }
    // Codes are given unshifted. In a high-aligned frame they move up 6 bits to fill the 16-bit
    // word, so 512 is stored as 32768 and the largest code, 1023, as 65472.
    void set(int x, int y, int yc, int cbc, int crc) {
        const int shift = layout.highBitAligned ? 6 : 0;
        luma[std::size_t(y) * layout.width + x] = std::uint16_t(yc << shift);
        // Pixels that share a chroma sample overwrite each other's chroma: in 4:2:0, (0, 0) and
        // (1, 1) both write sample 0, while (2, 0) writes sample 1. The last call wins.
        const int cx = layout.sampling == ChromaSampling::yuv444 ? x : x / 2;
        const int cy = layout.sampling == ChromaSampling::yuv420 ? y / 2 : y;
        const std::size_t i = std::size_t(cy) * layout.chromaWidth() + cx;
        cb[i] = std::uint16_t(cbc << shift);
        cr[i] = std::uint16_t(crc << shift);
        interleaved[2 * i] = cb[i];
        interleaved[2 * i + 1] = cr[i];
    }
    // The view borrows the vectors' storage, so the frame must outlive it and its vectors must not
    // be resized meanwhile. Strides are in bytes: a 4-pixel-wide 4:2:0 frame has 8 for luma, 8 for
    // interleaved chroma (two pairs of 16-bit values) and 4 for each separate chroma plane.
    YCbCrPlanes planes() const {
        YCbCrPlanes p;
        p.layout = layout;
        const auto bytes = [](const std::vector<std::uint16_t>& v) { return reinterpret_cast<const std::uint8_t*>(v.data()); };
        p.data[0] = bytes(luma);
        p.strides[0] = std::size_t(layout.width) * 2;
        if (layout.arrangement == PlaneArrangement::semiPlanar) {
            p.data[1] = bytes(interleaved);
            p.strides[1] = std::size_t(layout.chromaWidth()) * 4;
        } else {
            p.data[1] = bytes(cb);
            p.data[2] = bytes(cr);
            p.strides[1] = p.strides[2] = std::size_t(layout.chromaWidth()) * 2;
        }
        return p;
    }
};

constexpr VideoColorEncoding kHLG2020{YCbCrCoefficients::bt2020NonConstant, VideoRange::video, VideoPrimaries::bt2020,
                                      VideoTransfer::hlg};
constexpr VideoColorEncoding kPQ2020{YCbCrCoefficients::bt2020NonConstant, VideoRange::video, VideoPrimaries::bt2020,
                                     VideoTransfer::pq};

// Ten-bit video range puts black at 64 and white at 940: signal 0.75 becomes 721, and 0.9 becomes
// 852 after rounding 852.4.
int videoLuma10(float signal) { return int(std::lround(64 + 876 * signal)); }

TEST(YCbCrDecoder, AnHLGHighlightAtPointNineArrivesAboveOne) {
    for (const auto arrangement : {PlaneArrangement::semiPlanar, PlaneArrangement::planar}) {
        // Bit alignment changes along with the arrangement, so the two passes cover high-aligned
        // semi-planar and low-aligned planar frames.
        Frame10 frame(4, 2, ChromaSampling::yuv420, arrangement, arrangement == PlaneArrangement::semiPlanar);
        frame.set(0, 0, videoLuma10(0.9f), 512, 512);     // a neutral highlight
        // Two columns on, so this pixel has a chroma sample of its own beside the highlight's.
        frame.set(2, 0, videoLuma10(0.75f), 512, 512);    // reference white
        const auto decoded = YCbCrDecoder(kHLG2020, 10).decode(frame.planes());
        ASSERT_TRUE(decoded.has_value());
        const float* highlight = decoded->pixel(0, 0);
        for (int c = 0; c < 3; ++c) EXPECT_GT(highlight[c], 2.5f) << c;
        EXPECT_EQ(highlight[3], 1.0f);
        EXPECT_NEAR(decoded->pixel(2, 0)[1], 1.0f, 3e-3f);
    }
}

TEST(YCbCrDecoder, FastPathMatchesTheExactDecodingAcrossEncodings) {
    const VideoColorEncoding encodings[] = {
        kHLG2020, kPQ2020,
        {YCbCrCoefficients::bt709, VideoRange::video, VideoPrimaries::rec709, VideoTransfer::bt709},
        {YCbCrCoefficients::bt709, VideoRange::full, VideoPrimaries::rec709, VideoTransfer::sRGB},
        {YCbCrCoefficients::bt601, VideoRange::video, VideoPrimaries::rec709, VideoTransfer::bt709},
        {YCbCrCoefficients::bt2020NonConstant, VideoRange::full, VideoPrimaries::bt2020, VideoTransfer::linear},
    };
    for (const VideoColorEncoding& encoding : encodings) {
        const YCbCrDecoder decoder(encoding, 10);
        // 4:4:4 gives every pixel its own chroma, so a decoded pixel depends on its own three
        // codes and can be compared directly with decodeExact.
        Frame10 frame(32, 32, ChromaSampling::yuv444, PlaneArrangement::planar, false);
        // Luma covers 0 to 1023, including codes outside the video range; Cb runs from 64 to 932
        // and Cr from 960 down to 92. Many triples therefore decode to colours outside the gamut,
        // where the fast path must agree too. The same formulas are repeated in the decodeExact
        // call below and have to change together.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) frame.set(x, y, x * 33, 64 + y * 28, 960 - (x + y) * 14);
        const auto decoded = decoder.decode(frame.planes());
        ASSERT_TRUE(decoded.has_value());
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const Float3 exact = decoder.decodeExact(x * 33, 64 + y * 28, 960 - (x + y) * 14);
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(decoded->pixel(x, y)[c], exact[std::size_t(c)], 1e-4f + 2e-4f * std::fabs(exact[std::size_t(c)]))
                        << "transfer " << int(encoding.transfer) << " at " << x << "," << y << " channel " << c;
            }
    }
}

TEST(YCbCrDecoder, EightBitVideoRangeBlackAndWhite) {
    const int w = 4, h = 2;
    // With neutral chroma 128 each pixel is grey, so its luma alone decides the result: 16 is
    // black, 235 is white, and 126 gives signal (126 - 16) / 219.
    std::vector<std::uint8_t> luma{16, 235, 126, 16, 16, 235, 126, 16}, chroma(4, 128);
    YCbCrPlanes planes;
    planes.layout = {w, h, 8, false, ChromaSampling::yuv420, PlaneArrangement::semiPlanar};
    planes.data = {luma.data(), chroma.data(), nullptr};
    planes.strides = {4, 4, 0};
    const auto decoded = YCbCrDecoder({}, 8).decode(planes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_NEAR(decoded->pixel(0, 0)[0], 0.0f, 1e-6f);
    EXPECT_NEAR(decoded->pixel(1, 0)[1], 1.0f, 1e-5f);
    EXPECT_NEAR(decoded->pixel(2, 0)[2], color::bt709Decode(110.0f / 219.0f), 1e-4f);
}

TEST(YCbCrEncoder, DecodedFramesReencodeToTheirOwnCodes) {
    const VideoColorEncoding encodings[] = {
        kHLG2020, kPQ2020,
        {YCbCrCoefficients::bt709, VideoRange::video, VideoPrimaries::rec709, VideoTransfer::bt709},
        {YCbCrCoefficients::bt709, VideoRange::full, VideoPrimaries::rec709, VideoTransfer::sRGB},
    };
    for (const VideoColorEncoding& encoding : encodings) {
        for (const bool highBits : {false, true}) {
            // Without chroma subsampling nothing is averaged, so the codes can be expected back
            // within one step of rounding. Luma runs from 100 to 850, Cb from 400 to 575 and Cr
            // from 470 to 620.
            Frame10 source(16, 8, ChromaSampling::yuv444, PlaneArrangement::semiPlanar, highBits);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 16; ++x) source.set(x, y, 100 + x * 50, 400 + y * 25, 620 - x * 10);
            const auto linear = YCbCrDecoder(encoding, 10).decode(source.planes());
            ASSERT_TRUE(linear.has_value());

            Frame10 written(16, 8, ChromaSampling::yuv444, PlaneArrangement::semiPlanar, highBits);
            MutableYCbCrPlanes out;
            const YCbCrPlanes view = written.planes();
            out.layout = view.layout;
            // planes() gives const pointers, but the vectors belong to the non-const frame
            // `written`, so writing through the cast pointers is allowed. The encoder's output
            // lands directly in `written`.
            out.data = {const_cast<std::uint8_t*>(view.data[0]), const_cast<std::uint8_t*>(view.data[1]), nullptr};
            out.strides = view.strides;
            ASSERT_TRUE(YCbCrEncoder(encoding, 10).encode(*linear, out).has_value());
            for (std::size_t i = 0; i < source.luma.size(); ++i)
                ASSERT_NEAR(written.luma[i] >> (highBits ? 6 : 0), source.luma[i] >> (highBits ? 6 : 0), 1) << i;
            for (std::size_t i = 0; i < source.interleaved.size(); ++i)
                ASSERT_NEAR(written.interleaved[i] >> (highBits ? 6 : 0), source.interleaved[i] >> (highBits ? 6 : 0), 1)
                    << i;
        }
    }
}

TEST(YCbCrEncoder, SignalFollowsTheExactCurveEverywhere) {
    struct Case {
        VideoTransfer transfer;
        float (*exact)(float);
    };
    const Case cases[] = {{VideoTransfer::bt709, color::bt709Encode},
                          {VideoTransfer::sRGB, color::srgbEncode},
                          {VideoTransfer::pq, color::pqEncode}};
    for (const Case& c : cases) {
        // With equal channels a conversion between primaries leaves grey as it is, so each channel
        // of the signal should be the transfer curve's value and nothing else.
        const YCbCrEncoder encoder({YCbCrCoefficients::bt709, VideoRange::full, VideoPrimaries::rec709, c.transfer}, 10);
        // Negative, below and across the interpolated span, its end and well beyond.
        for (float v = -0.25f; v < 3.0f; v += 0.000731f) {
            const float expected = c.exact(v);
            ASSERT_NEAR(encoder.signal({v, v, v})[0], expected, 1e-4f) << "transfer " << int(c.transfer) << " at " << v;
        }
        // These single points are held to a tolerance ten times tighter than the sweep's, and are
        // read from green instead of red.
        for (const float v : {0.0f, 1.0f / 256.0f, 2.0f, 100.0f})
            ASSERT_NEAR(encoder.signal({v, v, v})[1], c.exact(v), 1e-5f) << "transfer " << int(c.transfer) << " at " << v;
        // A NaN input has to give NaN exactly when the exact curve does; comparing the two values
        // themselves would fail, since NaN equals nothing.
        EXPECT_TRUE(std::isnan(encoder.signal({NAN, 0, 0})[0]) == std::isnan(c.exact(NAN)));
    }
}

TEST(YCbCrEncoder, ChromaIsTheMeanOfItsBlockAndOutOfRangeValuesClip) {
    PixelBuffer pixels(2, 2);
    // The index maps to column i % 2 and row i / 2, so the left column is red and the right one
    // blue. Each row then shows both luma values, and the single 4:2:0 chroma sample averages two
    // pixels of each colour.
    const Float4 colours[] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 4; ++i) std::memcpy(pixels.pixel(i % 2, i / 2), colours[i].data(), 16);
    std::vector<std::uint8_t> luma(4), cb(1), cr(1);
    MutableYCbCrPlanes out;
    out.layout = {2, 2, 8, false, ChromaSampling::yuv420, PlaneArrangement::planar};
    out.data = {luma.data(), cb.data(), cr.data()};
    out.strides = {2, 1, 1};
    ASSERT_TRUE(YCbCrEncoder({}, 8).encode(pixels, out).has_value());
    // Red: Y' 0.2126, Cr 0.5; blue: Y' 0.0722, Cb 0.5 (BT.709, video range).
    EXPECT_EQ(luma[0], std::lround(16 + 219 * 0.2126));
    EXPECT_EQ(luma[1], std::lround(16 + 219 * 0.0722));
    // Blue has Cb 0.5 and red about -0.1146, so their mean is about 0.1927 and the code 128 + 224
    // * 0.1927 rounds to 171. Cr works the same way with the colours swapped and gives 179.
    EXPECT_EQ(cb[0], std::lround(128 + 224 * (0.5 - 0.2126 / (2 * (1 - 0.0722))) / 2));
    EXPECT_EQ(cr[0], std::lround(128 + 224 * (0.5 - 0.0722 / (2 * (1 - 0.2126))) / 2));

    for (int i = 0; i < 4; ++i) std::memcpy(pixels.pixel(i % 2, i / 2), Float4{9, 9, 9, 1}.data(), 16);
    ASSERT_TRUE(YCbCrEncoder({}, 8).encode(pixels, out).has_value());
    // Linear 9 encodes to a signal of about 2.86, or code 641, which would wrap to 129 in a byte.
    // The limit is 255, not the video range's white at 235.
    EXPECT_EQ(luma[0], 255);  // clipped to the code range, never wrapped
}

TEST(YCbCrFrames, MalformedFramesAreRefused) {
    Frame10 frame(4, 2, ChromaSampling::yuv420, PlaneArrangement::planar, false);
    const YCbCrDecoder decoder(kPQ2020, 10);
    YCbCrPlanes odd = frame.planes();
    // 4:2:0 shares one chroma sample between two columns, so an odd width is refused. The strides
    // still fit the narrower row, which leaves the size as the one thing wrong.
    odd.layout.width = 3;
    EXPECT_EQ(decoder.decode(odd).error(), YCbCrError::invalidSize);
    YCbCrPlanes missing = frame.planes();
    missing.data[2] = nullptr;
    EXPECT_EQ(decoder.decode(missing).error(), YCbCrError::missingPlane);
    YCbCrPlanes narrow = frame.planes();
    // A row of four 16-bit luma samples needs 8 bytes.
    narrow.strides[0] = 6;
    EXPECT_EQ(decoder.decode(narrow).error(), YCbCrError::strideTooSmall);
    // The frame itself is well formed; its layout says 10 bits while this decoder was made for 8.
    EXPECT_EQ(YCbCrDecoder(kPQ2020, 8).decode(frame.planes()).error(), YCbCrError::unsupportedBitDepth);

    PixelBuffer wrongSize(2, 2);
    MutableYCbCrPlanes out;
    // The planes are complete and describe a 4 by 2 frame, so the mismatch with the 2 by 2 pixels
    // is what the encoder has to report.
    out.layout = frame.layout;
    out.data = {reinterpret_cast<std::uint8_t*>(frame.luma.data()), reinterpret_cast<std::uint8_t*>(frame.cb.data()),
                reinterpret_cast<std::uint8_t*>(frame.cr.data())};
    out.strides = frame.planes().strides;
    EXPECT_EQ(YCbCrEncoder(kPQ2020, 10).encode(wrongSize, out).error(), YCbCrError::sizeMismatch);
}

TEST(RenderContext, SupportsYCbCrFormats) { EXPECT_TRUE(RenderContext::create()->supportsYCbCrFormats()); }

} // namespace
} // namespace tw::test
