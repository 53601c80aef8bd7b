#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustRowItem.h"

#include <QImage>

#include <string_view>

namespace tw {

// The adjust panel's icons. All are templates: black shapes on clear, tinted
// by whoever draws them.

// Drawn once per process on first use, 27 x 27 points.
const QImage& trimToolIcon();
const QImage& stabilizeToolIcon();

// The few phone-system symbols the panel names, drawn by hand at a point size
// (square); a null image for a symbol this table does not draw.
QImage panelSymbol(std::string_view name, double pointSize);
// The symbol crossed out (a clear cut under a thin line), on a canvas 4 points
// larger each way; null when the symbol is unknown.
QImage slashedPanelSymbol(std::string_view name, double pointSize);

// The row's icon: the option's asset image or symbol, the drawn tool icons, and
// "CheckCircle" where no drawing exists.
QImage rowItemIcon(const AdjustRowItem& item);

// An image with every opaque pixel painted in `color`.
QImage tinted(const QImage& image, const QColor& color);

} // namespace tw
