#pragma once

#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/FloatRows.h"
#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/WideColorMath.h"
#include "Platform/Image/YCbCrFrame.h"
#include "Platform/Image/YCbCrPowerTransfer.h"

#include <expected>
#include <optional>

namespace tw {

// The writer's side of YCbCrDecoder: working-space pixels (extended linear
// Rec.709) into Y'CbCr codes under the given tags. Values the encoding cannot
// hold are clipped at the code range; each chroma sample is the mean of the
// block it covers. Prepared once per encoding; rows run in parallel bands.
class YCbCrEncoder {
public:
    YCbCrEncoder(VideoColorEncoding encoding, int bitDepth);

    // Which rows code a frame: the widest vector ones the CPU and the encoding
    // allow (AVX-512 for BT.709 and sRGB, else AVX2), AVX2 ones at most, or
    // always the portable ones. All give the same codes, bit for bit.
    enum class CodePath { fastest, avx2, portable };

    // `out.layout` gives the size, depth and arrangement; it must match the pixels.
    std::expected<void, YCbCrError> encode(const PixelBuffer& pixels, const MutableYCbCrPlanes& out,
                                           int maxThreads = 0, CodePath path = CodePath::fastest) const;

    // Whether encode() takes these planes (depth, sizes, strides).
    std::expected<void, YCbCrError> check(const MutableYCbCrPlanes& out) const;
    // Luma rows [firstRow, endRow) into planes that passed check(), on the
    // calling thread, read from `pixels` at their frame coordinates: for
    // callers that code a band at a time. Both ends lie on chroma rows (even
    // for 4:2:0). The same codes encode() gives.
    void encodeRows(const FloatRows& pixels, int firstRow, int endRow, const MutableYCbCrPlanes& out,
                    CodePath path = CodePath::fastest) const;

    const VideoColorEncoding& encoding() const { return encoding_; }

    // The coded R'G'B' signal (0...1 for in-range colours) of one linear pixel.
    Float3 signal(const Float3& linear) const;

private:
    // Chroma rows [firstRow, endRow) from chroma column `firstColumn` on, with
    // the luma rows they cover.
    template <typename Sample>
    void encodeChromaRows(const FloatRows& pixels, const MutableYCbCrPlanes& out, int firstRow, int endRow,
                          int firstColumn) const;
    // The same in groups of eight chroma columns (sixteen with AVX-512, unless
    // `path` says AVX2); answers the columns it coded.
    int encodeChromaRowsFast(const FloatRows& pixels, const MutableYCbCrPlanes& out, int firstRow, int endRow,
                             CodePath path) const;

    VideoColorEncoding encoding_;
    int bitDepth_;
    std::optional<ycbcr::PowerTransfer> power_;   // BT.709, sRGB
    // Magnitudes below this need no range check in the vector rows (none when 0).
    float lowOctavesLimit_ = 0.0f;
    std::optional<color::SegmentTable> transfer_; // PQ
    std::optional<color::Matrix3> gamut_;
    Float3 hlgWeights_{};
    float kr_, kb_, kg_, cbFactor_, crFactor_;
};

} // namespace tw
