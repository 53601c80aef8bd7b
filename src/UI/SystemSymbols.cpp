/*
 * Turns symbol names into the app's own asset names through one fixed table, and draws the asset
 * found. Drawing goes through the same lookup that callers can use directly, so a row added to the
 * table serves both.
 */
#include "UI/SystemSymbols.h"

#include "UI/AssetImages.h"

namespace tw {

namespace {

// Names are compared whole and with case, so "square" never matches "square.stack". The scan takes
// the first match, so a repeated symbol further down would have no effect.
constexpr std::array kSymbols{
    SystemSymbolRow{"checkmark", "SymbolCheckmark"},
    SystemSymbolRow{"checkmark.circle", "SymbolCheckmarkCircle"},
    SystemSymbolRow{"square.and.arrow.down.fill", "SymbolDownload"},
    SystemSymbolRow{"globe", "SymbolGlobe"},
    SystemSymbolRow{"arrow.left.arrow.right", "SymbolArrowsLeftRight"},
    SystemSymbolRow{"hurricane", "SymbolHurricane"},
    SystemSymbolRow{"slider.horizontal.3", "SymbolSliders"},
    SystemSymbolRow{"link", "SymbolLink"},
    SystemSymbolRow{"square.and.arrow.up", "SymbolShare"},
    SystemSymbolRow{"square.stack", "SymbolSquareStack"},
    SystemSymbolRow{"square", "SymbolSquare"},
    SystemSymbolRow{"arrow.uturn.backward", "SymbolUndo"},
    SystemSymbolRow{"arrow.uturn.forward", "SymbolRedo"},
    SystemSymbolRow{"paintpalette.fill", "SymbolPalette"},
    SystemSymbolRow{"circle.hexagongrid.fill", "SymbolHexGrid"},
    SystemSymbolRow{"camera.filters", "SymbolColorWheels"},
    SystemSymbolRow{"point.bottomleft.forward.to.point.topright.scurvepath.fill", "SymbolCurve"},
};

} // namespace

// The span views an array with static storage, so it stays valid for the whole run.
std::span<const SystemSymbolRow> systemSymbolTable() { return kSymbols; }

std::optional<std::string_view> assetForSystemSymbol(std::string_view symbol) {
    for (const auto& row : kSymbols)
        if (row.symbol == symbol) return row.assetName;
    return std::nullopt;
}

QPixmap systemSymbolPixmap(std::string_view symbol, QSize size, const QColor& color, qreal devicePixelRatio) {
    const auto asset = assetForSystemSymbol(symbol);
    // An unknown symbol ends here with a null pixmap, before any asset is asked for.
    if (!asset) return {};
    return assetPixmap(*asset, size, color, devicePixelRatio);
}

} // namespace tw
