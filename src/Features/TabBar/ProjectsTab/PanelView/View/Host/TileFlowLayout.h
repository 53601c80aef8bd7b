#pragma once

#include <vector>

namespace tw {

// Where the cells of a scrolling strip or grid go: a flow layout without the
// toolkit. A horizontal flow puts its items in one row, each centred in the
// height between the insets; a vertical flow fills lines of as many items as
// fit, spreading a full line's spare width evenly between its items, and
// leaves a last, partial line at the minimum spacing. Sizes in points.
struct TileFlowLayout {
    struct Insets {
        double top = 0, left = 0, bottom = 0, right = 0;
        friend bool operator==(const Insets&, const Insets&) = default;
    };
    struct Frame {
        double x = 0, y = 0, width = 0, height = 0;
        double centerX() const { return x + width / 2; }
        double centerY() const { return y + height / 2; }
        friend bool operator==(const Frame&, const Frame&) = default;
    };
    struct Result {
        std::vector<Frame> frames;
        double contentWidth = 0;
        double contentHeight = 0;
    };
    struct Size {
        double width = 0, height = 0;
    };

    bool vertical = false;
    double minimumInteritemSpacing = 0;
    double minimumLineSpacing = 0;
    Insets sectionInset;

    Result layout(const std::vector<Size>& sizes, double viewportWidth, double viewportHeight) const;
    // The content offset that centres an item along the scrolling axis,
    // clamped to the content.
    static double centeringOffset(const Result& result, int item, bool vertical, double viewportLength);
};

} // namespace tw
