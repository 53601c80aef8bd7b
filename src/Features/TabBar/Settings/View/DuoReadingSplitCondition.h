#pragma once

#include "Features/TabBar/Settings/View/ScreenEnvironment.h"

#include <optional>
#include <span>

namespace tw {

// Whether a profile-tab screen lays out as two reading columns: only with a
// regular width and a toolbar on a side edge.
struct DuoReadingSplitCondition {
    std::optional<SizeClass> horizontalSizeClass;
    std::optional<HorizontalEdge> toolbarVerticalEdge;

    bool shouldSplit() const {
        return horizontalSizeClass == SizeClass::regular && toolbarVerticalEdge.has_value();
    }
};

// Where the columns meet: the leading column is `leadingWidth` wide and the
// trailing content starts at `trailingStart`; between them lies the division
// strip, if any.
struct ColumnEdges {
    double leadingWidth = 0;
    double trailingStart = 0;
};

// From the first active region taller than wide; halves without one.
ColumnEdges columnEdges(std::span<const ReservedRegion> regions, double width);

// The first active region wider than tall: the strip the scroll layouts keep
// their content below.
std::optional<ReservedRegion> horizontalDivision(std::span<const ReservedRegion> regions);

} // namespace tw
