#pragma once

#include "UI/Core/AssetColor.h"
#include "UI/Core/HexColor.h"

#include <QColor>

#include <string_view>

namespace tw {

QColor qColor(const RGBColor& color);
// A colour from hex text (see colorFromHex), in sRGB.
QColor colorFromHexText(std::string_view hex);
QColor assetColor(AssetColor color);

} // namespace tw
