#include "Features/TabBar/ProjectsTab/PanelView/View/Host/TileFlowLayout.h"

#include <algorithm>
#include <cstddef>

namespace tw {

namespace {

TileFlowLayout::Result row(const TileFlowLayout& flow, const std::vector<TileFlowLayout::Size>& sizes, double height) {
    TileFlowLayout::Result result;
    const auto& inset = flow.sectionInset;
    const double band = std::max(0.0, height - inset.top - inset.bottom);
    double x = inset.left;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0) x += flow.minimumLineSpacing;
        const double y = inset.top + (band - sizes[i].height) / 2;
        result.frames.push_back({x, y, sizes[i].width, sizes[i].height});
        x += sizes[i].width;
    }
    result.contentWidth = sizes.empty() ? 0 : x + inset.right;
    result.contentHeight = height;
    return result;
}

TileFlowLayout::Result grid(const TileFlowLayout& flow, const std::vector<TileFlowLayout::Size>& sizes, double width) {
    TileFlowLayout::Result result;
    const auto& inset = flow.sectionInset;
    const double available = std::max(0.0, width - inset.left - inset.right);
    double y = inset.top;
    std::size_t start = 0;
    while (start < sizes.size()) {
        // As many items as fit at the minimum spacing; always at least one.
        std::size_t end = start + 1;
        double used = sizes[start].width;
        while (end < sizes.size() && used + flow.minimumInteritemSpacing + sizes[end].width <= available + 1e-9) {
            used += flow.minimumInteritemSpacing + sizes[end].width;
            ++end;
        }
        const std::size_t count = end - start;
        const bool full = end < sizes.size();
        double spacing = flow.minimumInteritemSpacing;
        if (full && count > 1) spacing += (available - used) / static_cast<double>(count - 1);
        double lineHeight = 0;
        for (std::size_t i = start; i < end; ++i) lineHeight = std::max(lineHeight, sizes[i].height);
        double x = inset.left;
        for (std::size_t i = start; i < end; ++i) {
            result.frames.push_back({x, y + (lineHeight - sizes[i].height) / 2, sizes[i].width, sizes[i].height});
            x += sizes[i].width + spacing;
        }
        y += lineHeight;
        start = end;
        if (start < sizes.size()) y += flow.minimumLineSpacing;
    }
    result.contentWidth = width;
    result.contentHeight = sizes.empty() ? 0 : y + inset.bottom;
    return result;
}

} // namespace

TileFlowLayout::Result TileFlowLayout::layout(const std::vector<Size>& sizes, double viewportWidth,
                                              double viewportHeight) const {
    return vertical ? grid(*this, sizes, viewportWidth) : row(*this, sizes, viewportHeight);
}

double TileFlowLayout::centeringOffset(const Result& result, int item, bool vertical, double viewportLength) {
    if (item < 0 || static_cast<std::size_t>(item) >= result.frames.size()) return 0;
    const Frame& frame = result.frames[static_cast<std::size_t>(item)];
    const double centre = vertical ? frame.centerY() : frame.centerX();
    const double content = vertical ? result.contentHeight : result.contentWidth;
    const double maximum = std::max(0.0, content - viewportLength);
    return std::clamp(centre - viewportLength / 2, 0.0, maximum);
}

} // namespace tw
