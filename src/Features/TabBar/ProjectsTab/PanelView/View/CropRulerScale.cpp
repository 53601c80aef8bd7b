#include "Features/TabBar/ProjectsTab/PanelView/View/CropRulerScale.h"

#include <algorithm>
#include <cmath>

namespace tw {

float CropRulerScale::valueForPan(float startValue, double translationX, float limit) {
    float v = startValue + static_cast<float>(translationX / -spacing);
    v = std::clamp(v, -limit, limit);
    return std::abs(v) < snapThreshold ? 0.0f : v;
}

bool CropRulerScale::playsHaptic(float oldValue, float newValue) {
    if ((oldValue == 0) != (newValue == 0)) return true;
    const int before = static_cast<int>(oldValue);
    const int after = static_cast<int>(newValue);
    return before != after && after % 5 == 0;
}

std::vector<CropRulerScale::Tick> CropRulerScale::ticks(float value, float limit, double width) {
    std::vector<Tick> result;
    const int l = static_cast<int>(limit);
    const double middle = width / 2;
    for (int i = -l; i <= l; ++i) {
        const double x = middle + (i - static_cast<double>(value)) * spacing;
        if (!(x > edgeMargin && x < width - edgeMargin)) continue;
        const bool major = i % 5 == 0;
        result.push_back({i, x, std::clamp(std::min(width - x, x) / fadeLength, 0.0, 1.0), major, major ? 7.0 : 3.5});
    }
    return result;
}

} // namespace tw
