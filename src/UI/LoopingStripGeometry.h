#pragma once

#include <optional>

namespace tw {

// The arithmetic of an endless strip of equally wide cells: one cycle of the
// items, then enough repeated cells to fill one more container width, and the
// offset moved back or forward by a whole cycle when it leaves the first one.
struct LoopingStripGeometry {
    double width = 0;   // of every cell
    double spacing = 0; // between cells
    int itemsCount = 0;

    // Repeated cells after the first cycle: the container's width in cells,
    // rounded half away from zero, plus one; 1 without a cell width.
    int repeatingCount(double containerWidth) const;
    // The distance from one cell's leading edge to the next.
    double pitch() const { return width + spacing; }
    double cycle() const { return pitch() * itemsCount; }
    // The offset after a jump back into the first cycle; none when it is in it.
    std::optional<double> wrapped(double offset) const;
    // The item at the leading edge for an offset, always 0...itemsCount-1;
    // none without items.
    std::optional<int> page(double offset) const;
};

} // namespace tw
