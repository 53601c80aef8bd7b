#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropTileAppearance.h"

#include <optional>

namespace tw {

namespace {

// The ratio of the aspects whose everyday name is a word ("Wide", "Film").
std::optional<std::string> ratioText(CropAspect aspect) {
    switch (aspect) {
    case CropAspect::wide169: return "16:9";
    case CropAspect::square: return "1:1";
    case CropAspect::flat185: return "1.85:1";
    case CropAspect::scope239: return "2.39:1";
    default: return std::nullopt;
    }
}

} // namespace

std::string CropTileAppearance::title(CropAspect aspect, bool swapped) {
    if (swapped)
        if (auto turned = swappedLabel(aspect)) return *turned;
    if (auto text = ratioText(aspect)) return *text;
    return label(aspect);
}

std::string CropTileAppearance::accessibilityLabel(CropAspect aspect, bool swapped) {
    std::string second;
    const auto turned = swappedLabel(aspect);
    if (swapped && turned) second = *turned;
    else if (auto text = ratioText(aspect)) second = *text;
    std::string first = label(aspect);
    if (first.empty()) return second;
    if (second.empty()) return first;
    return first + " " + second;
}

bool CropTileAppearance::showsBadge(CropAspect aspect, bool selected) { return selected && usesSwapFlag(aspect); }

CropTileAppearance::Kind CropTileAppearance::kind(CropAspect aspect) {
    if (aspect == CropAspect::free) return Kind::free;
    if (aspect == CropAspect::original) return Kind::original;
    return Kind::ratio;
}

double CropTileAppearance::drawnRatio(CropAspect aspect, bool swapped) {
    const double r = ratio(aspect).value_or(1.0);
    return swapped ? 1 / r : r;
}

Rect2D CropTileAppearance::fittedRect(double r, double box, Size2D bounds) {
    double w = 0, h = 0;
    if (r >= 3.2) w = box, h = box / 3.2;
    else if (r >= 1) w = box, h = box / r;
    else if (r >= 0.3) w = box * r, h = box;
    else w = 0.3 * box, h = box;
    return Rect2D::centred({bounds.width / 2, bounds.height / 2}, w, h);
}

} // namespace tw
