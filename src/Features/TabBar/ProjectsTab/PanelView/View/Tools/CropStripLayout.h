#pragma once

#include <array>

namespace tw {

// The aspect strip's geometry: the balanced grid a wide tablet window lays the
// tiles out in, the offset that brings the chosen tile into view, and the
// edge fades and position hint of the scrolling row.
struct CropStripLayout {
    static constexpr double tileWidth = 56;
    static constexpr double tileSpacing = 6;
    static constexpr double dividerWidth = 7;
    static constexpr double sideInset = 10;
    static constexpr double rowHeight = 44;
    static constexpr double gridRowSpacing = 8;
    static constexpr double revealMargin = 24;
    static constexpr double fadeLength = 22;
    static constexpr double hintWidth = 28;
    static constexpr double hintMinimumThumb = 8;

    // Tiles per row on a tablet layout `width` points wide: all of them when
    // the whole row (divider included) fits, else the fewest rows, evenly filled.
    static int columns(double width, int tileCount);
    static int rows(int columns, int tileCount);
    // The strip's height for that many rows.
    static double height(int rows);

    // The content offset that shows the tile spanning tileMinX...tileMaxX
    // (content coordinates) with the reveal margin, moving as little as possible.
    static double revealOffset(double offset, double viewWidth, double tileMinX, double tileMaxX, double contentWidth);

    struct Fade {
        bool leading = false;  // the left edge fades: content lies beyond it
        bool trailing = false;
        double edge = 0;       // the fade's length as a fraction of the width
    };
    static Fade fade(double viewWidth, double contentWidth, double offset);

    struct Hint {
        bool hidden = true;
        double thumbX = 0;
        double thumbWidth = hintWidth;
    };
    static Hint hint(double viewWidth, double contentWidth, double offset);
};

} // namespace tw
