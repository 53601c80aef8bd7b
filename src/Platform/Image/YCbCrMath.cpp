/*
 * Turns the tags of a Y'CbCr frame into the numbers and curves needed to convert its samples, and
 * validates plane descriptions. The functions are stateless and independent of one another. The
 * frame check returns the first problem it finds, or an empty optional when the planes pass.
 */
#include "Platform/Image/YCbCrMath.h"

#include "Platform/Image/ColorSpaceMath.h"

namespace tw::ycbcr {

LumaCoefficients coefficients(YCbCrCoefficients matrix) {
    // Without a default label a compiler can warn about an unhandled enumerator; the return after
    // the switch covers values outside the enum.
    switch (matrix) {
    case YCbCrCoefficients::bt709: return {0.2126f, 0.0722f};
    case YCbCrCoefficients::bt2020NonConstant: return {0.2627f, 0.0593f};
    case YCbCrCoefficients::bt601: return {0.299f, 0.114f};
    }
    return {0.2126f, 0.0722f};
}

// Needs a depth of at least 8, since the shift count would otherwise be negative.
CodeScale codeScale(VideoRange range, int bitDepth) {
    const float step = static_cast<float>(1 << (bitDepth - 8));
    const int maxCode = (1 << bitDepth) - 1;
    // At 10 bits step is 4, so luma runs from 64 to 64 + 876 = 940 and chroma centres on 512.
    if (range == VideoRange::video) return {16 * step, 219 * step, 128 * step, 224 * step, maxCode};
    const auto full = static_cast<float>(maxCode);
    // At 8 bits, Cb = 0.5 maps to 128 + 127.5 = 255.5, past maxCode 255, so codes need clamping
    // even for in-range colours.
    return {0, full, static_cast<float>(1 << (bitDepth - 1)), full, maxCode};
}

float decodeTransfer(VideoTransfer transfer, float encoded) {
    switch (transfer) {
    case VideoTransfer::bt709: return color::bt709Decode(encoded);
    case VideoTransfer::sRGB: return color::srgbDecode(encoded);
    case VideoTransfer::pq: return color::pqDecode(encoded);
    case VideoTransfer::hlg: return color::hlgInverseOETF(encoded);
    case VideoTransfer::linear: return encoded;
    }
    return encoded;
}

float encodeTransfer(VideoTransfer transfer, float linear) {
    switch (transfer) {
    case VideoTransfer::bt709: return color::bt709Encode(linear);
    case VideoTransfer::sRGB: return color::srgbEncode(linear);
    case VideoTransfer::pq: return color::pqEncode(linear);
    case VideoTransfer::hlg: return color::hlgOETF(linear);
    case VideoTransfer::linear: return linear;
    }
    return linear;
}

const color::Chromaticities& chromaticities(VideoPrimaries primaries) {
    return primaries == VideoPrimaries::bt2020 ? color::kBT2020Primaries : color::kRec709Primaries;
}

std::optional<color::Matrix3> toRec709(VideoPrimaries primaries) {
    // Other values count as BT.2020 here but as Rec.709 in chromaticities(), so new primaries need
    // a case in both.
    if (primaries == VideoPrimaries::rec709) return std::nullopt;
    return color::bt2020ToRec709();
}

std::optional<color::Matrix3> fromRec709(VideoPrimaries primaries) {
    if (primaries == VideoPrimaries::rec709) return std::nullopt;
    return color::rec709ToBT2020();
}

std::optional<YCbCrError> check(const YCbCrLayout& layout, const std::array<const std::uint8_t*, 3>& data,
                                const std::array<std::size_t, 3>& strides) {
    if (layout.bitDepth != 8 && layout.bitDepth != 10) return YCbCrError::unsupportedBitDepth;
    // Must precede the casts below, where a negative width would wrap to a huge size.
    if (layout.width <= 0 || layout.height <= 0) return YCbCrError::invalidSize;
    if (layout.sampling != ChromaSampling::yuv444 && layout.width % 2 != 0) return YCbCrError::invalidSize;
    if (layout.sampling == ChromaSampling::yuv420 && layout.height % 2 != 0) return YCbCrError::invalidSize;
    const auto sample = static_cast<std::size_t>(layout.bytesPerSample());
    const auto lumaRow = static_cast<std::size_t>(layout.width) * sample;
    // Semi-planar rows hold Cb and Cr interleaved: 1920 wide 4:2:0 at 10 bits needs 960 * 2 * 2 =
    // 3840 bytes.
    const auto chromaRow = static_cast<std::size_t>(layout.chromaWidth()) * sample *
                           (layout.arrangement == PlaneArrangement::semiPlanar ? 2 : 1);
    // Semi-planar layouts stop after two planes, so their third pointer may be null.
    for (int p = 0; p < layout.planeCount(); ++p) {
        const auto i = static_cast<std::size_t>(p);
        if (!data[i]) return YCbCrError::missingPlane;
        if (strides[i] < (p == 0 ? lumaRow : chromaRow)) return YCbCrError::strideTooSmall;
    }
    return std::nullopt;
}

} // namespace tw::ycbcr
