#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/PlayerSliderMath.h"

#include <algorithm>
#include <cmath>

namespace tw {

double sliderFraction(double x, double width) {
    const double ratio = x / width;
    if (std::isnan(ratio)) return 1;
    return std::clamp(ratio, 0.0, 1.0);
}

double sliderProgressWidth(double value, double maxValue, double width) {
    if (!(maxValue > 0)) return 0;
    return std::max(0.0, std::min(width, value / maxValue * width));
}

} // namespace tw
