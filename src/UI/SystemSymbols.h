#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

#include <optional>
#include <span>
#include <string_view>

namespace tw {

// Screens name their generic icons as the phone system's symbol set does
// ("square.and.arrow.up"); the desktop has no such set, so each name maps to
// one of the app's own SVG images, through this one table.
struct SystemSymbolRow {
    std::string_view symbol;
    std::string_view assetName;
};
std::span<const SystemSymbolRow> systemSymbolTable();

// The asset that draws a symbol; none for a symbol the table lacks.
std::optional<std::string_view> assetForSystemSymbol(std::string_view symbol);

// The symbol drawn at `size` in `color`; null for an unknown symbol.
QPixmap systemSymbolPixmap(std::string_view symbol, QSize size, const QColor& color, qreal devicePixelRatio = 1.0);

} // namespace tw
