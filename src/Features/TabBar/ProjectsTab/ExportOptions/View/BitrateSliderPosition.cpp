#include "Features/TabBar/ProjectsTab/ExportOptions/View/BitrateSliderPosition.h"

#include <cmath>

namespace tw {

double bitrateSliderPosition(std::int64_t bitrate, const BitrateRange& range) {
    if (range.minimum <= 0 || range.maximum <= range.minimum) return 0;
    const double low = std::log(static_cast<double>(range.minimum));
    const double high = std::log(static_cast<double>(range.maximum));
    return (std::log(static_cast<double>(range.clamp(bitrate))) - low) / (high - low);
}

} // namespace tw
