/*
 * Turns the kit's colour values, hex text and named assets into QColor, all through one conversion
 * so that they agree.
 */
#include "UI/KitColors.h"

namespace tw {

QColor qColor(const RGBColor& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

QColor colorFromHexText(std::string_view hex) { return qColor(colorFromHex(hex)); }

QColor assetColor(AssetColor color) { return qColor(rgbColor(color)); }

} // namespace tw
