#pragma once

#include <QColor>
#include <QPixmap>

#include <string_view>

namespace tw {

// The phone symbols the tool panels name ("eye.slash", "rotate.left",
// "lock.fill"...). The kit's symbol table comes first; the ones it lacks are
// drawn here as line art in a 24 x 24 box scaled to `side`. Null for a name
// neither knows.
QPixmap toolSymbolPixmap(std::string_view symbol, int side, const QColor& color, qreal devicePixelRatio = 1.0);
bool isKnownToolSymbol(std::string_view symbol);

} // namespace tw
