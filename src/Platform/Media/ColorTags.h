#pragma once

#include <string_view>

// Colour tags of video tracks and pixel buffers, named as movie files and the
// rest of the program name them. A tag FFmpeg knows but this list does not is
// reported as absent, never guessed.
namespace tw::ColorPrimaries {
inline constexpr std::string_view ITU_R_709_2 = "ITU_R_709_2";
inline constexpr std::string_view EBU_3213 = "EBU_3213";
inline constexpr std::string_view SMPTE_C = "SMPTE_C";
inline constexpr std::string_view ITU_R_2020 = "ITU_R_2020";
inline constexpr std::string_view DCI_P3 = "DCI_P3";
inline constexpr std::string_view P3_D65 = "P3_D65";
} // namespace tw::ColorPrimaries

namespace tw::TransferFunction {
inline constexpr std::string_view ITU_R_709_2 = "ITU_R_709_2";
inline constexpr std::string_view SMPTE_240M_1995 = "SMPTE_240M_1995";
inline constexpr std::string_view UseGamma = "UseGamma";
inline constexpr std::string_view sRGB = "IEC_sRGB";
inline constexpr std::string_view ITU_R_2020 = "ITU_R_2020";
inline constexpr std::string_view SMPTE_ST_428_1 = "SMPTE_ST_428_1";
inline constexpr std::string_view SMPTE_ST_2084_PQ = "SMPTE_ST_2084_PQ";
inline constexpr std::string_view ITU_R_2100_HLG = "ITU_R_2100_HLG";
inline constexpr std::string_view Linear = "Linear";
} // namespace tw::TransferFunction

namespace tw::YCbCrMatrix {
inline constexpr std::string_view ITU_R_709_2 = "ITU_R_709_2";
inline constexpr std::string_view ITU_R_601_4 = "ITU_R_601_4";
inline constexpr std::string_view SMPTE_240M_1995 = "SMPTE_240M_1995";
inline constexpr std::string_view ITU_R_2020 = "ITU_R_2020";
} // namespace tw::YCbCrMatrix
