#pragma once

#include <cstddef>

namespace tw {

// Where the grid's cells go in a content width: at least three columns, one
// more for every 180 pt, cells 4 wide by 5 high with 1-pt gaps.
struct BatchGridGeometry {
    double width = 0;

    static constexpr double spacing = 1;

    int columns() const;
    double cellWidth() const;
    double cellHeight() const; // whole points
    struct Frame {
        double x = 0, y = 0, width = 0, height = 0;
    };
    Frame frame(std::size_t index) const;
    double contentHeight(std::size_t count) const;
};

} // namespace tw
