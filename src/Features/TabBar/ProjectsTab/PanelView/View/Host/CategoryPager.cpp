#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryPager.h"

#include <algorithm>
#include <cmath>

namespace tw {

bool CategoryPager::found() const {
    return std::find(categories.begin(), categories.end(), selected) != categories.end();
}

int CategoryPager::index() const {
    const auto at = std::find(categories.begin(), categories.end(), selected);
    return at == categories.end() ? 0 : static_cast<int>(at - categories.begin());
}

std::optional<DirectoryName> CategoryPager::previous() const {
    if (!canGoBack()) return std::nullopt;
    return categories[static_cast<std::size_t>(index() - 1)];
}

std::optional<DirectoryName> CategoryPager::next() const {
    if (!canGoForward()) return std::nullopt;
    return categories[static_cast<std::size_t>(index() + 1)];
}

std::string CategoryPager::title(const std::string& localizedCategory) const {
    return lookCategory == selected ? localizedCategory + " \u2022" : localizedCategory;
}

double CategoryDotsLayout::spacing() const {
    if (count < 2) return 0;
    const double fit = (width - count * dotSize) / (count - 1);
    return std::clamp(fit, minSpacing, maxSpacing);
}

double CategoryDotsLayout::dotX(int index) const {
    const double row = count * dotSize + spacing() * (count - 1);
    return (width - row) / 2 + index * (dotSize + spacing());
}

std::optional<int> CategoryDotsLayout::nearestDot(double x) const {
    if (count <= 0) return std::nullopt;
    int best = 0;
    double bestDistance = std::abs(dotX(0) + dotSize / 2 - x);
    for (int i = 1; i < count; ++i) {
        const double distance = std::abs(dotX(i) + dotSize / 2 - x);
        if (distance < bestDistance) best = i, bestDistance = distance;
    }
    return best;
}

} // namespace tw
