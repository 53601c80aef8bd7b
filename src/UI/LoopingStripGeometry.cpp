#include "UI/LoopingStripGeometry.h"

#include <cmath>

namespace tw {

int LoopingStripGeometry::repeatingCount(double containerWidth) const {
    if (width <= 0) return 1;
    return static_cast<int>(std::round(containerWidth / width)) + 1;
}

std::optional<double> LoopingStripGeometry::wrapped(double offset) const {
    if (itemsCount < 1 || cycle() <= 0) return std::nullopt;
    if (offset > cycle()) return offset - cycle();
    if (offset < 0) return offset + cycle();
    return std::nullopt;
}

std::optional<int> LoopingStripGeometry::page(double offset) const {
    if (itemsCount < 1) return std::nullopt;
    // Pages are counted in whole pitches, gap included, so the page is the
    // cell actually at the leading edge; the remainder is taken into
    // 0...count-1, so an offset just below 0 (before the forward jump lands)
    // names the last item rather than -1.
    const double step = pitch() > 0 ? pitch() : 1;
    const long long nearest = std::llround(offset / step);
    const long long count = itemsCount;
    return static_cast<int>(((nearest % count) + count) % count);
}

} // namespace tw
