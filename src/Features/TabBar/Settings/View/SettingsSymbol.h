#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

#include <string_view>

namespace tw {

// The phone symbols the profile-tab screens name ("chevron.right", "globe",
// "envelope.fill"...). The kit's symbol table comes first; the few it lacks
// are drawn here as simple line art. Null for a name neither knows.
QPixmap settingsSymbolPixmap(std::string_view symbol, QSize size, const QColor& color, qreal devicePixelRatio = 1.0);
bool isKnownSettingsSymbol(std::string_view symbol);

} // namespace tw
