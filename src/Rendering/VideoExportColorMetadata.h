#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// How a source video is colour-tagged, so previews and exports keep its
// colour. A plain value: the media side reads it from a file's track, the
// render chain only looks at it. Tag names are the media layer's colour tag
// names (the video module checks at compile time that these match).
struct VideoExportColorMetadata {
    std::optional<std::string> colorPrimaries;
    std::optional<std::string> transferFunction;
    std::optional<std::string> yCbCrMatrix;
    bool isHFR = false;   // nominal frame rate above 61
    bool is10Bit = false; // more than 8 bits per component

    static constexpr std::string_view primariesBT709 = "ITU_R_709_2";
    static constexpr std::string_view transferPQ = "SMPTE_ST_2084_PQ";
    static constexpr std::string_view transferHLG = "ITU_R_2100_HLG";

    bool isHDR() const { return transferFunction == transferPQ || transferFunction == transferHLG; }

    friend bool operator==(const VideoExportColorMetadata&, const VideoExportColorMetadata&) = default;
};

} // namespace tw
