#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportItemTile.h"

#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportSymbols.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportWidgets.h"
#include "UI/BitmapImageConversion.h"
#include "UI/KitColors.h"

#include <QPainter>
#include <QPainterPath>

namespace tw {

namespace {

constexpr double kCornerRadius = 6;

QPainterPath tileShape(const QRectF& box) {
    QPainterPath path;
    path.addRoundedRect(box, kCornerRadius, kCornerRadius);
    return path;
}

} // namespace

BatchExportItemTile::BatchExportItemTile(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(tileWidth, tileHeight);
    setCursor(Qt::PointingHandCursor);
}

void BatchExportItemTile::setIncluded(bool included) {
    if (included == included_) return;
    included_ = included;
    update();
}

void BatchExportItemTile::setPreview(const SharedImage& preview) {
    if (preview == shownPreview_) return;
    shownPreview_ = preview;
    preview_ = preview ? qImage(BitmapImage{preview}) : QImage();
    update();
}

bool BatchExportItemTile::hitButton(const QPoint& pos) const { return tileShape(QRectF(rect())).contains(pos); }

void BatchExportItemTile::paintEvent(QPaintEvent*) {
    using batch_export_widgets::white;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    const QPainterPath shape = tileShape(box);

    painter.save();
    painter.setOpacity(contentOpacity());
    painter.setClipPath(shape);
    painter.fillPath(shape, white(0.08));
    batch_export_widgets::drawFilling(painter, box, preview_);
    painter.restore();

    painter.setPen(QPen(white(borderOpacity()), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tileShape(box.adjusted(0.5, 0.5, -0.5, -0.5)));
    paintBadge(painter);
}

void BatchExportItemTile::paintBadge(QPainter& painter) const {
    using batch_export_widgets::white;
    const QRectF badge(width() - 4 - 16, height() - 4 - 16, 16, 16);
    if (included_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(assetColor(AssetColor::main));
        painter.drawEllipse(badge);
        batch_export_symbols::drawCheckmark(painter, badge.adjusted(4.5, 4.5, -4.5, -4.5), Qt::black, 1.6);
        return;
    }
    painter.setPen(QPen(white(0.8), 1));
    painter.setBrush(QColor(0, 0, 0, 115));
    painter.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace tw
