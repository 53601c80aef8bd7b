#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropStripLayout.h"

#include <algorithm>
#include <cmath>

namespace tw {

int CropStripLayout::columns(double width, int n) {
    if (n <= 0) return 1;
    const double usable = width - 2 * sideInset;
    const int most = std::max(1, static_cast<int>((usable + tileSpacing) / (tileWidth + tileSpacing)));
    const int rowCount = (n + most - 1) / most;
    const int balanced = (n + rowCount - 1) / rowCount;
    const double oneRow = n * (tileWidth + tileSpacing) - tileSpacing + dividerWidth + tileSpacing;
    return usable >= oneRow ? n : balanced;
}

int CropStripLayout::rows(int cols, int n) { return cols <= 0 ? 0 : (n + cols - 1) / cols; }

double CropStripLayout::height(int rowCount) {
    return rowCount * rowHeight + std::max(rowCount - 1, 0) * gridRowSpacing;
}

double CropStripLayout::revealOffset(double x, double w, double minX, double maxX, double contentWidth) {
    if (x > minX - revealMargin) x = minX - revealMargin;
    else if (x + w < maxX + revealMargin) x = maxX + revealMargin - w;
    return std::min(std::max(x, 0.0), std::max(contentWidth - w, 0.0));
}

CropStripLayout::Fade CropStripLayout::fade(double w, double contentWidth, double o) {
    Fade f;
    if (w <= 0) return f;
    const double overflow = contentWidth - w;
    f.edge = std::min(fadeLength / w, 0.5);
    f.leading = o > 1;
    f.trailing = o < std::max(overflow, 0.0) - 1;
    return f;
}

CropStripLayout::Hint CropStripLayout::hint(double w, double contentWidth, double o) {
    Hint h;
    if (w <= 0) return h;
    const double overflow = contentWidth - w;
    h.hidden = std::max(overflow, 0.0) < 1;
    const double q = w / std::max(w, contentWidth);
    double t = 0, travel = 0, p = 0;
    if (overflow > 0) {
        t = std::min(std::max(hintWidth * q, hintMinimumThumb), hintWidth);
        travel = hintWidth - t;
        p = std::clamp(o / overflow, 0.0, 1.0);
    } else {
        t = hintWidth * q;
        if (t >= hintWidth) t = hintWidth, travel = 0;
        else if (t >= hintMinimumThumb) travel = hintWidth - t;
        else t = hintMinimumThumb, travel = 20;
    }
    h.thumbX = p * travel;
    h.thumbWidth = t;
    return h;
}

} // namespace tw
