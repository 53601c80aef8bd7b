#include "UI/SystemSymbols.h"

#include "UI/AssetImages.h"

namespace tw {

namespace {

constexpr std::array<SystemSymbolRow, 9> kSymbols{{
    {"square.and.arrow.up", "SymbolShare"},
    {"square.stack", "SymbolSquareStack"},
    {"square", "SymbolSquare"},
    {"arrow.uturn.backward", "SymbolUndo"},
    {"arrow.uturn.forward", "SymbolRedo"},
    {"paintpalette.fill", "SymbolPalette"},
    {"circle.hexagongrid.fill", "SymbolHexGrid"},
    {"camera.filters", "SymbolColorWheels"},
    {"point.bottomleft.forward.to.point.topright.scurvepath.fill", "SymbolCurve"},
}};

} // namespace

const std::array<SystemSymbolRow, 9>& systemSymbolTable() { return kSymbols; }

std::optional<std::string_view> assetForSystemSymbol(std::string_view symbol) {
    for (const auto& row : kSymbols)
        if (row.symbol == symbol) return row.assetName;
    return std::nullopt;
}

QPixmap systemSymbolPixmap(std::string_view symbol, QSize size, const QColor& color, qreal devicePixelRatio) {
    const auto asset = assetForSystemSymbol(symbol);
    if (!asset) return {};
    return assetPixmap(*asset, size, color, devicePixelRatio);
}

} // namespace tw
