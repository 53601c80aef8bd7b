/*
 * Translates colour tags between FFmpeg's enumerations and the string names held in a ColorTagSet,
 * and picks swscale's matrix from such a name. What has no counterpart becomes nullopt on the way
 * to names and UNSPECIFIED on the way back, never an error. Several FFmpeg values can share one
 * name, so a round trip may return a different member of the same group. The two directions are
 * separate lists, and a new tag needs an entry in both.
 */
#include "Platform/Media/detail/ColorMapping.h"

#include "Platform/Media/ColorTags.h"

namespace tw::media_detail {

namespace {
// Makes a string that owns its characters, so that each case below can return it as an optional
// directly.
std::optional<std::string> some(std::string_view s) { return std::string(s); }
} // namespace

std::optional<std::string> primariesName(AVColorPrimaries value) {
    switch (value) {
    case AVCOL_PRI_BT709: return some(ColorPrimaries::ITU_R_709_2);
    case AVCOL_PRI_BT470BG: return some(ColorPrimaries::EBU_3213);
    case AVCOL_PRI_SMPTE170M:
    // These two sets of primaries are the same, so they share a name; primariesValue gives back
    // SMPTE170M for both.
    case AVCOL_PRI_SMPTE240M: return some(ColorPrimaries::SMPTE_C);
    case AVCOL_PRI_BT2020: return some(ColorPrimaries::ITU_R_2020);
    case AVCOL_PRI_SMPTE431: return some(ColorPrimaries::DCI_P3);
    case AVCOL_PRI_SMPTE432: return some(ColorPrimaries::P3_D65);
    // Covers unspecified values as well as those without a name here; a caller can't tell the two
    // apart.
    default: return std::nullopt;
    }
}

std::optional<std::string> transferName(AVColorTransferCharacteristic value) {
    switch (value) {
    // BT.601 pictures use the BT.709 curve; movie files have no separate name for it.
    case AVCOL_TRC_BT709:
    case AVCOL_TRC_SMPTE170M: return some(TransferFunction::ITU_R_709_2);
    case AVCOL_TRC_SMPTE240M: return some(TransferFunction::SMPTE_240M_1995);
    case AVCOL_TRC_GAMMA22:
    // The name doesn't carry the exponent, so 2.2 and 2.8 look alike from here on.
    case AVCOL_TRC_GAMMA28: return some(TransferFunction::UseGamma);
    case AVCOL_TRC_IEC61966_2_1: return some(TransferFunction::sRGB);
    case AVCOL_TRC_BT2020_10:
    // The 10-bit and 12-bit values denote the same curve; transferValue answers with the 10-bit
    // one.
    case AVCOL_TRC_BT2020_12: return some(TransferFunction::ITU_R_2020);
    case AVCOL_TRC_SMPTE428: return some(TransferFunction::SMPTE_ST_428_1);
    case AVCOL_TRC_SMPTE2084: return some(TransferFunction::SMPTE_ST_2084_PQ);
    case AVCOL_TRC_ARIB_STD_B67: return some(TransferFunction::ITU_R_2100_HLG);
    case AVCOL_TRC_LINEAR: return some(TransferFunction::Linear);
    default: return std::nullopt;
    }
}

std::optional<std::string> matrixName(AVColorSpace value) {
    switch (value) {
    case AVCOL_SPC_BT709: return some(YCbCrMatrix::ITU_R_709_2);
    case AVCOL_SPC_BT470BG:
    // Both values stand for the BT.601 coefficients, though the systems they come from differ in
    // primaries.
    case AVCOL_SPC_SMPTE170M: return some(YCbCrMatrix::ITU_R_601_4);
    case AVCOL_SPC_SMPTE240M: return some(YCbCrMatrix::SMPTE_240M_1995);
    // Only the non-constant luminance form is named; the constant luminance one ends up as
    // nullopt.
    case AVCOL_SPC_BT2020_NCL: return some(YCbCrMatrix::ITU_R_2020);
    default: return std::nullopt;
    }
}

// FFmpeg calls full range JPEG and limited range MPEG. Unspecified stays nullopt, so a caller can
// still tell it from a stated limited range.
std::optional<bool> fullRangeOf(AVColorRange value) {
    if (value == AVCOL_RANGE_JPEG) return true;
    if (value == AVCOL_RANGE_MPEG) return false;
    return std::nullopt;
}

// No name and an unknown name give the same answer. Names must match exactly.
AVColorPrimaries primariesValue(const std::optional<std::string>& name) {
    if (!name) return AVCOL_PRI_UNSPECIFIED;
    if (*name == ColorPrimaries::ITU_R_709_2) return AVCOL_PRI_BT709;
    if (*name == ColorPrimaries::EBU_3213) return AVCOL_PRI_BT470BG;
    if (*name == ColorPrimaries::SMPTE_C) return AVCOL_PRI_SMPTE170M;
    if (*name == ColorPrimaries::ITU_R_2020) return AVCOL_PRI_BT2020;
    if (*name == ColorPrimaries::DCI_P3) return AVCOL_PRI_SMPTE431;
    if (*name == ColorPrimaries::P3_D65) return AVCOL_PRI_SMPTE432;
    return AVCOL_PRI_UNSPECIFIED;
}

AVColorTransferCharacteristic transferValue(const std::optional<std::string>& name) {
    if (!name) return AVCOL_TRC_UNSPECIFIED;
    if (*name == TransferFunction::ITU_R_709_2) return AVCOL_TRC_BT709;
    if (*name == TransferFunction::SMPTE_240M_1995) return AVCOL_TRC_SMPTE240M;
    // The name alone gives no exponent, so 2.2 is used: a stream tagged GAMMA28 comes back as
    // GAMMA22.
    if (*name == TransferFunction::UseGamma) return AVCOL_TRC_GAMMA22;
    if (*name == TransferFunction::sRGB) return AVCOL_TRC_IEC61966_2_1;
    if (*name == TransferFunction::ITU_R_2020) return AVCOL_TRC_BT2020_10;
    if (*name == TransferFunction::SMPTE_ST_428_1) return AVCOL_TRC_SMPTE428;
    if (*name == TransferFunction::SMPTE_ST_2084_PQ) return AVCOL_TRC_SMPTE2084;
    if (*name == TransferFunction::ITU_R_2100_HLG) return AVCOL_TRC_ARIB_STD_B67;
    if (*name == TransferFunction::Linear) return AVCOL_TRC_LINEAR;
    return AVCOL_TRC_UNSPECIFIED;
}

AVColorSpace matrixValue(const std::optional<std::string>& name) {
    if (!name) return AVCOL_SPC_UNSPECIFIED;
    if (*name == YCbCrMatrix::ITU_R_709_2) return AVCOL_SPC_BT709;
    // A BT470BG matrix comes back as SMPTE170M, which has the same coefficients.
    if (*name == YCbCrMatrix::ITU_R_601_4) return AVCOL_SPC_SMPTE170M;
    if (*name == YCbCrMatrix::SMPTE_240M_1995) return AVCOL_SPC_SMPTE240M;
    if (*name == YCbCrMatrix::ITU_R_2020) return AVCOL_SPC_BT2020_NCL;
    return AVCOL_SPC_UNSPECIFIED;
}

// The exact inverse of fullRangeOf: unset, true and false each keep their own value.
AVColorRange rangeValue(const std::optional<bool>& fullRange) {
    if (!fullRange) return AVCOL_RANGE_UNSPECIFIED;
    return *fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
}

ColorTagSet colorTagsOf(AVColorPrimaries p, AVColorTransferCharacteristic t, AVColorSpace m, AVColorRange r) {
    // The order is primaries, transfer, matrix, range. The first three have the same type, so a
    // swap would compile unnoticed.
    return ColorTagSet{primariesName(p), transferName(t), matrixName(m), fullRangeOf(r)};
}

int swsColorspace(const std::optional<std::string>& matrix, int height) {
    // Going through matrixValue leaves one value per matrix to handle, so BT470BG needs no case.
    switch (matrixValue(matrix)) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_SMPTE170M: return SWS_CS_ITU601;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL: return SWS_CS_BT2020;
    // Reached by a name that isn't known as well as by none: 576 lines give BT.601, 720 give
    // BT.709.
    default: return height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

} // namespace tw::media_detail
