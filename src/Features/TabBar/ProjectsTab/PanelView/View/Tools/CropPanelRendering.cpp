#include "Features/TabBar/ProjectsTab/PanelView/View/Tools/CropPanelRendering.h"

#include <cmath>
#include <cstdio>

namespace tw {

CropPanelKey CropPanelKey::make(const CropState& crop) {
    CropPanelKey key;
    key.crop = crop;
    key.crop.rect = Rect2D{0, 0, 0, 0};
    key.isIdentity = crop.isIdentity();
    return key;
}

float CropPanelRendering::dialValue(const CropState& crop) {
    return crop.flipH != crop.flipV ? -crop.tilt : crop.tilt;
}

std::string CropPanelRendering::tiltText(float degrees) {
    const double r = std::round(static_cast<double>(degrees) * 10) / 10;
    if (r == 0) return "0°";
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.1f°", std::abs(r));
    return (r < 0 ? std::string("\u2212") : std::string()) + digits;
}

bool CropPanelRendering::showsReset(const CropState& crop) {
    return !(crop.isIdentity() && crop.aspect == CropAspect::free);
}

bool CropPanelRendering::showsGuides(const CropState& crop) { return crop.aspect == CropAspect::reel; }

bool CropPanelRendering::tileIsSwapped(CropAspect tileAspect, const CropState& crop) {
    return tileAspect == crop.aspect && usesSwapFlag(crop.aspect) && crop.isAspectSwapped;
}

} // namespace tw
