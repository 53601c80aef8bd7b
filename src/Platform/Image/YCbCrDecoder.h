#pragma once

#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/FloatRows.h"
#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/WideColorMath.h"
#include "Platform/Image/YCbCrFrame.h"
#include "Platform/Image/YCbCrPowerTransfer.h"

#include <expected>
#include <optional>
#include <vector>

namespace tw {

// Decodes tagged Y'CbCr frames into the working space: extended linear
// Rec.709 float RGBA (alpha 1), 1.0 being SDR white and HDR reference white
// (see WideColorMath.h). BT.2020 colours outside Rec.709 keep their negative
// components; HDR highlights stay above 1.
//
// Prepared once per encoding and bit depth (code tables and the transfer
// curve's form), then used for every frame from any thread. Rows are decoded in
// parallel bands. Chroma is upsampled by repetition (each chroma sample covers
// its 2 x 2 or 2 x 1 block).
class YCbCrDecoder {
public:
    YCbCrDecoder(VideoColorEncoding encoding, int bitDepth);

    // Which rows decode a frame: the widest vector ones the CPU and the layout
    // allow (AVX-512 for BT.709 and sRGB, else AVX2), AVX2 ones at most, or
    // always the portable ones. All give the same floats, bit for bit.
    enum class CodePath { fastest, avx2, portable };

    // `out` is resized to the frame when it differs; its pixels are replaced.
    std::expected<void, YCbCrError> decode(const YCbCrPlanes& planes, PixelBuffer& out, int maxThreads = 0,
                                           CodePath path = CodePath::fastest) const;
    std::expected<PixelBuffer, YCbCrError> decode(const YCbCrPlanes& planes, int maxThreads = 0) const;

    // Whether decode() takes these planes (depth, sizes, strides).
    std::expected<void, YCbCrError> check(const YCbCrPlanes& planes) const;
    // Rows [firstRow, endRow) of planes that passed check(), on the calling
    // thread, written at their frame coordinates: for callers that decode a
    // band at a time. The same floats decode() gives.
    void decodeRows(const YCbCrPlanes& planes, int firstRow, int endRow, const MutableFloatRows& out,
                    CodePath path = CodePath::fastest) const;

    const VideoColorEncoding& encoding() const { return encoding_; }
    int bitDepth() const { return bitDepth_; }

    // The decoding of one Y', Cb, Cr code triple, exactly (no tables); the
    // reference the fast path is held to.
    Float3 decodeExact(int y, int cb, int cr) const;

private:
    friend struct YCbCrDecoderFastRows;

    // Rows [firstRow, endRow) from pixel column `firstColumn` on.
    template <typename Sample>
    void portableRows(const YCbCrPlanes& planes, const MutableFloatRows& out, int firstRow, int endRow,
                      int firstColumn) const;
    Float3 decodePixel(int y, int cb, int cr) const;
    Float3 linearise(float r, float g, float b) const;
    // One channel through the power curve, the exact curve answering where it cannot.
    float powerCurve(float v) const;

    VideoColorEncoding encoding_;
    int bitDepth_;
    std::vector<float> luma_;   // code -> Y'
    std::vector<float> chroma_; // code -> Cb or Cr
    float crToR_, cbToG_, crToG_, cbToB_;
    std::optional<ycbcr::PowerTransfer> power_; // BT.709, sRGB
    // Every code triple's R'G'B' lies below the power curve's low-octave limit.
    bool powerInLowOctaves_ = false;
    // 8-bit codes through a power curve with no gamut change: linear R for
    // each Cr and Y' code (at Cr * 256 + Y') and then linear B for each Cb and
    // Y' (at 65536 + Cb * 256 + Y'), the floats decodePixel gives. R' and B'
    // each come from two codes, so the vector rows look them up where they
    // would evaluate two of the three curves; G' needs all three codes.
    std::vector<float> redBlueByCodes_;
    std::optional<color::SegmentTable> transfer_; // PQ, HLG
    // HLG's Ys^0.2, finer near black where the curve is steep.
    std::optional<color::SegmentTable> hlgGainNear_;
    std::optional<color::SegmentTable> hlgGain_;
    std::optional<color::Matrix3> gamut_;
    std::array<float, 9> gamutF_{};
    Float3 hlgWeights_{};
};

} // namespace tw
