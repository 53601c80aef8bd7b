#include "Features/TabBar/Settings/View/DuoReadingSplit.h"

#include "Features/TabBar/Settings/View/VerticallyCentredScrollArea.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace tw {

QPixmap readingSplitIconTile(const QPixmap& templateIcon, qreal devicePixelRatio) {
    const QSize tile(66, 66);
    QPixmap pixmap(tile * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor back = assetColor(AssetColor::main);
    back.setAlphaF(0.18f);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, 66, 66), 18, 18);
    p.fillPath(rounded, back);
    if (!templateIcon.isNull()) {
        // The icon's shape, filled with "Main".
        QPixmap tinted(templateIcon.size());
        tinted.setDevicePixelRatio(templateIcon.devicePixelRatio());
        tinted.fill(Qt::transparent);
        QPainter t(&tinted);
        t.drawPixmap(0, 0, templateIcon);
        t.setCompositionMode(QPainter::CompositionMode_SourceIn);
        t.fillRect(tinted.rect(), assetColor(AssetColor::main));
        t.end();
        const QSizeF logical = QSizeF(tinted.size()) / tinted.devicePixelRatio();
        // Fitted into 30 x 30, proportions kept.
        const double fit = std::min(30 / logical.width(), 30 / logical.height());
        const QSizeF fitted = logical * fit;
        p.drawPixmap(QRectF(QPointF((66 - fitted.width()) / 2, (66 - fitted.height()) / 2), fitted), tinted,
                     QRectF(tinted.rect()));
    }
    return pixmap;
}

DuoReadingSplit::DuoReadingSplit(QPixmap icon, QString title, std::optional<QString> subtitleHTML, QWidget* content,
                                 std::vector<ReservedRegion> regions, QWidget* parent)
    : QWidget(parent), regions_(std::move(regions)), leading_(new QWidget(this)), title_(new QLabel(title)) {
    auto* column = new QVBoxLayout(leading_);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(16);
    column->addStretch(1);
    auto* tile = new QLabel;
    tile->setPixmap(readingSplitIconTile(icon, devicePixelRatioF()));
    tile->setAlignment(Qt::AlignCenter);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    title_->setFont(fontNamed("ClashDisplay-Bold", 28));
    title_->setStyleSheet("color: white;");
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    title_->setTextFormat(Qt::PlainText);
    column->addWidget(title_);
    if (subtitleHTML) {
        subtitle_ = new QLabel(*subtitleHTML);
        subtitle_->setTextFormat(Qt::RichText);
        subtitle_->setWordWrap(true);
        subtitle_->setAlignment(Qt::AlignCenter);
        subtitle_->setStyleSheet("color: rgba(255, 255, 255, 153);");
        column->addWidget(subtitle_);
    }
    column->addStretch(1);
    trailing_ = new VerticallyCentredScrollArea(content, QMargins(0, 24, 0, 24), this);
}

ColumnEdges DuoReadingSplit::edges() const { return columnEdges(regions_, width()); }

void DuoReadingSplit::resizeEvent(QResizeEvent*) {
    const ColumnEdges e = edges();
    const int leading = qRound(e.leadingWidth);
    leading_->setGeometry(0, 0, leading, height());
    // The division strip stays empty, then 16 points each side of the content.
    const int start = qRound(e.trailingStart) + 16;
    trailing_->setGeometry(start, 0, std::max(0, width() - start - 16), height());
}

} // namespace tw
