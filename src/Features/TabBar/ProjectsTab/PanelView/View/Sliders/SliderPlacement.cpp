#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/SliderPlacement.h"

#include <algorithm>

namespace tw {

SliderPlacement SliderPlacement::bidirectional(double fraction, double zeroFraction, double width,
                                               bool valueIsNegative) {
    const double usable = width - thumbSize;
    const double thumb = fraction * usable + thumbRadius;
    const double zero = zeroFraction * usable + thumbRadius;
    if (valueIsNegative) return {thumb, thumb, zero - thumb};
    return {thumb, zero, thumb - zero};
}

SliderPlacement SliderPlacement::unidirectional(double fraction, double width) {
    const double x = std::clamp(fraction, 0.0, 1.0) * (width - thumbSize);
    return {x + thumbRadius, 0, x + thumbRadius};
}

double SliderPlacement::fractionAt(double x, double width) {
    const double usable = width - thumbSize;
    if (usable <= 0) return 0;
    return std::clamp((x - thumbRadius) / usable, 0.0, 1.0);
}

} // namespace tw
