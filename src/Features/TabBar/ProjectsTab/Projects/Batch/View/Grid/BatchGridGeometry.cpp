/*
 * Computes cell positions from a width alone, with no widgets involved; column count gives cell
 * width, which gives height, and frames and content height build on those.
 */
#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridGeometry.h"

#include <algorithm>
#include <cmath>

namespace tw {

int BatchGridGeometry::columns() const {
    // 720 gives 4 columns, 540 or less gives 3. The upper clamp keeps the cast to int in range,
    // and a width that is not finite falls back to 3.
    const double fitted = std::isfinite(width) ? std::trunc(width / 180) : 0;
    return static_cast<int>(std::clamp(fitted, 3.0, 1000.0));
}

double BatchGridGeometry::cellWidth() const {
    const int c = columns();
    // A width of 542 has 3 columns and 2 gaps, so each cell is 180 wide and 225 high.
    return std::max(0.0, (width - spacing * (c - 1)) / c);
}

double BatchGridGeometry::cellHeight() const { return std::round(cellWidth() / 0.8); }

BatchGridGeometry::Frame BatchGridGeometry::frame(std::size_t index) const {
    const auto c = static_cast<std::size_t>(columns());
    const double row = double(index / c);
    const double column = double(index % c);
    return {column * (cellWidth() + spacing), row * (cellHeight() + spacing), cellWidth(), cellHeight()};
}

double BatchGridGeometry::contentHeight(std::size_t count) const {
    if (count == 0) return 0;
    const auto c = static_cast<std::size_t>(columns());
    // Rounds up to whole rows: 7 items in 3 columns need 3, which is 3 * 225 + 2 = 677 high.
    const double rows = double((count + c - 1) / c);
    return rows * cellHeight() + (rows - 1) * spacing;
}

} // namespace tw
