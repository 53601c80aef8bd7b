#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportPlan.h"

#include <cmath>

namespace tw {

std::string_view codecDisplayName(ProExportCodec codec) {
    switch (codec) {
    case ProExportCodec::hevc: return "HEVC";
    case ProExportCodec::h264: return "H.264";
    case ProExportCodec::proRes: return "ProRes";
    }
    return "HEVC";
}

std::string BatchExportPlan::resolutionText() const {
    const auto whole = [](double side) { return std::to_string(static_cast<long long>(std::trunc(side))); };
    std::string text = whole(outputSize.width) + "x" + whole(outputSize.height);
    if (proSettings) text += std::string(" \u00B7 ") + std::string(codecDisplayName(proSettings->codec));
    return text;
}

} // namespace tw
