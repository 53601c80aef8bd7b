#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustIcons.h"

#include "UI/AssetImages.h"
#include "UI/SystemSymbols.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace tw {

namespace {

constexpr qreal kScale = 2; // icons are drawn at twice their point size

QImage canvas(QSizeF points) {
    QImage image((points * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::transparent);
    return image;
}

QImage draw(QSizeF points, const std::function<void(QPainter&)>& body) {
    QImage image = canvas(points);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    body(painter);
    return image;
}

QPen roundPen(qreal width, QColor color = Qt::black) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPainterPath sideRounded(QRectF rect, qreal radius, bool left) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    QPainterPath square;
    square.addRect(left ? rect.adjusted(rect.width() / 2, 0, 0, 0) : rect.adjusted(0, 0, -rect.width() / 2, 0));
    return path.united(square);
}

QImage makeTrimIcon() {
    return draw({27, 27}, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(sideRounded({1, 4.5, 6.5, 18}, 3.5, true));
        p.drawPath(sideRounded({19.5, 4.5, 6.5, 18}, 3.5, false));
        p.drawRect(QRectF(7, 4.5, 13, 2.2));
        p.drawRect(QRectF(7, 20.3, 13, 2.2));
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(roundPen(1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{5.35, 9.9}, {3.15, 13.5}, {5.35, 17.1}}));
        p.drawPolyline(QPolygonF({{21.65, 9.9}, {23.85, 13.5}, {21.65, 17.1}}));
    });
}

QImage makeStabilizeIcon() {
    return draw({27, 27}, [](QPainter& p) {
        p.setPen(QPen(Qt::black, 2));
        p.drawRoundedRect(QRectF(8.75, 4.5, 9.5, 18), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(11.6, 5.8, 3.8, 1.4), 0.7, 0.7);
        p.setPen(roundPen(1.9, QColor(0, 0, 0, 204)));
        p.drawLine(QPointF(4.4, 9), QPointF(4.4, 18));
        p.drawLine(QPointF(22.6, 9), QPointF(22.6, 18));
        p.setPen(roundPen(1.9, QColor(0, 0, 0, 102)));
        p.drawLine(QPointF(1.4, 11), QPointF(1.4, 16));
        p.drawLine(QPointF(25.6, 11), QPointF(25.6, 16));
    });
}

// Each symbol on a unit square (0...1), scaled to the point size.
using SymbolBody = void (*)(QPainter&);

void rectangleSymbol(QPainter& p) {
    p.setPen(roundPen(0.09));
    p.drawRoundedRect(QRectF(0.08, 0.2, 0.84, 0.6), 0.1, 0.1);
}
void circleSymbol(QPainter& p) {
    p.setPen(roundPen(0.09));
    p.drawEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
}
void leftHalfSymbol(QPainter& p) {
    p.setPen(roundPen(0.09));
    p.drawRoundedRect(QRectF(0.08, 0.2, 0.84, 0.6), 0.1, 0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(0.08, 0.2, 0.42, 0.6));
}
void brushSymbol(QPainter& p) {
    p.setPen(roundPen(0.16));
    p.drawLine(QPointF(0.82, 0.18), QPointF(0.42, 0.58));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPainterPath tip;
    tip.moveTo(0.38, 0.56);
    tip.cubicTo(0.2, 0.6, 0.22, 0.8, 0.1, 0.9);
    tip.cubicTo(0.3, 0.9, 0.44, 0.8, 0.45, 0.63);
    tip.closeSubpath();
    p.drawPath(tip);
}
void plusSymbol(QPainter& p) {
    p.setPen(roundPen(0.14));
    p.drawLine(QPointF(0.5, 0.12), QPointF(0.5, 0.88));
    p.drawLine(QPointF(0.12, 0.5), QPointF(0.88, 0.5));
}
void chevronDownSymbol(QPainter& p) {
    p.setPen(roundPen(0.16));
    p.drawPolyline(QPolygonF({{0.15, 0.32}, {0.5, 0.68}, {0.85, 0.32}}));
}
void cropSymbol(QPainter& p) {
    p.setPen(roundPen(0.09));
    p.drawPolyline(QPolygonF({{0.25, 0.05}, {0.25, 0.75}, {0.95, 0.75}}));
    p.drawPolyline(QPolygonF({{0.05, 0.25}, {0.75, 0.25}, {0.75, 0.95}}));
}
void maskToolSymbol(QPainter& p) {
    QPen dashed = roundPen(0.07);
    dashed.setDashPattern({1.2, 1.6});
    p.setPen(dashed);
    p.drawEllipse(QRectF(0.06, 0.06, 0.88, 0.88));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(0.22, 0.22, 0.56, 0.56));
}

struct SymbolRow {
    std::string_view name;
    SymbolBody body;
};

constexpr SymbolRow kSymbols[] = {
    {"rectangle", rectangleSymbol},
    {"circle", circleSymbol},
    {"rectangle.lefthalf.filled", leftHalfSymbol},
    {"paintbrush.pointed", brushSymbol},
    {"plus", plusSymbol},
    {"chevron.down", chevronDownSymbol},
    {"crop", cropSymbol},
    {"circle.dashed.inset.filled", maskToolSymbol},
};

SymbolBody symbolBody(std::string_view name) {
    for (const auto& row : kSymbols)
        if (row.name == name) return row.body;
    return nullptr;
}

QImage fallbackIcon() { return assetImage("CheckCircle", QSize(54, 54)); }

QImage iconOrFallback(QImage image) { return image.isNull() ? fallbackIcon() : image; }

} // namespace

const QImage& trimToolIcon() {
    static const QImage icon = makeTrimIcon();
    return icon;
}

const QImage& stabilizeToolIcon() {
    static const QImage icon = makeStabilizeIcon();
    return icon;
}

QImage panelSymbol(std::string_view name, double pointSize) {
    const SymbolBody body = symbolBody(name);
    if (!body) return {};
    return draw({pointSize, pointSize}, [&](QPainter& p) {
        p.scale(pointSize, pointSize);
        body(p);
    });
}

QImage slashedPanelSymbol(std::string_view name, double pointSize) {
    const QImage symbol = panelSymbol(name, pointSize);
    if (symbol.isNull()) return {};
    const QSizeF size(pointSize + 4, pointSize + 4);
    return draw(size, [&](QPainter& p) {
        p.drawImage(QPointF(2, 2), symbol);
        const QPointF from(size.width() - 2.5, 2.5);
        const QPointF to(2.5, size.height() - 2.5);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(roundPen(3.6));
        p.drawLine(from, to);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(roundPen(1.4));
        p.drawLine(from, to);
    });
}

QImage rowItemIcon(const AdjustRowItem& item) {
    switch (item.kind) {
    case AdjustRowItem::Kind::trimTool: return trimToolIcon();
    case AdjustRowItem::Kind::stabilizeTool: return stabilizeToolIcon();
    case AdjustRowItem::Kind::cropTool: return iconOrFallback(panelSymbol("crop", 27));
    case AdjustRowItem::Kind::maskTool: return iconOrFallback(panelSymbol("circle.dashed.inset.filled", 27));
    case AdjustRowItem::Kind::option: break;
    }
    const EditOptionSymbol s = symbol(item.option);
    if (s.kind == SymbolKind::assetImage) return iconOrFallback(assetImage(s.name, QSize(54, 54)));
    return iconOrFallback(systemSymbolPixmap(s.name, QSize(54, 54), Qt::black).toImage());
}

QImage tinted(const QImage& image, const QColor& color) {
    if (image.isNull()) return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    return out;
}

} // namespace tw
