#pragma once

#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/WideColorMath.h"
#include "Platform/Image/YCbCrFrame.h"

#include <optional>

namespace tw::ycbcr {

// Kr and Kb of a matrix (Kg = 1 - Kr - Kb).
struct LumaCoefficients {
    float kr;
    float kb;
};
LumaCoefficients coefficients(YCbCrCoefficients matrix);

// Code values to normalised Y' (0...1) and Cb, Cr (-0.5...0.5) and back:
// normalised = (code - offset) / scale.
struct CodeScale {
    float lumaOffset;
    float lumaScale;
    float chromaOffset;
    float chromaScale;
    int maxCode;
};
CodeScale codeScale(VideoRange range, int bitDepth);

// Per channel, exact: the signal to linear light (HLG: to scene light, the
// OOTF is applied per pixel) and back.
float decodeTransfer(VideoTransfer transfer, float encoded);
float encodeTransfer(VideoTransfer transfer, float linear);

const color::Chromaticities& chromaticities(VideoPrimaries primaries);
// Linear RGB of the primaries to linear Rec.709, and back; none for Rec.709 itself.
std::optional<color::Matrix3> toRec709(VideoPrimaries primaries);
std::optional<color::Matrix3> fromRec709(VideoPrimaries primaries);

// A missing plane, a short stride or a size the sampling cannot hold.
std::optional<YCbCrError> check(const YCbCrLayout& layout, const std::array<const std::uint8_t*, 3>& data,
                                const std::array<std::size_t, 3>& strides);

} // namespace tw::ycbcr
