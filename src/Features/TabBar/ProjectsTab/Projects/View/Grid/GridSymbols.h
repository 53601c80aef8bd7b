#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

#include <string_view>

namespace tw {

// The symbols the grid, its menus and the loader name as the phone system's
// symbol set does. The kit's table draws those it knows; the few it lacks are
// drawn here from simple shapes. Null for a symbol neither knows.
QPixmap gridSymbolPixmap(std::string_view symbol, QSize size, const QColor& color, qreal devicePixelRatio = 1.0);

} // namespace tw
