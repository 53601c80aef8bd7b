#include "Features/TabBar/Settings/View/DuoReadingSplitCondition.h"

#include <algorithm>

namespace tw {

ColumnEdges columnEdges(std::span<const ReservedRegion> regions, double width) {
    for (const auto& region : regions) {
        if (!region.isActive || !(region.height > region.width)) continue;
        return {std::max(region.minX(), 0.0), std::min(region.maxX(), width)};
    }
    return {width * 0.5, width * 0.5};
}

std::optional<ReservedRegion> horizontalDivision(std::span<const ReservedRegion> regions) {
    for (const auto& region : regions)
        if (region.isActive && region.width > region.height) return region;
    return std::nullopt;
}

} // namespace tw
