#include "Features/TabBar/ProjectsTab/Export/View/TagPill.h"

#include "Features/TabBar/ProjectsTab/Export/Domain/ExportReducer.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QPainter>
#include <QPainterPath>

namespace tw {

namespace {

constexpr int symbolSize = 16;
constexpr int spacing = 12;
constexpr int horizontalPadding = 20;
constexpr int verticalPadding = 14;

QFont tagFont() { return fontNamed("ClashDisplay-Regular", 16); }

// The desktop has no symbol font: a check mark, or two overlapping squares for "copy".
void drawSymbol(QPainter& painter, const QRectF& box, bool copied) {
    painter.save();
    QPen pen(copied ? assetColor(AssetColor::main) : QColor(Qt::white), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (copied) {
        QPainterPath check;
        check.moveTo(box.left() + box.width() * 0.15, box.top() + box.height() * 0.55);
        check.lineTo(box.left() + box.width() * 0.4, box.top() + box.height() * 0.8);
        check.lineTo(box.left() + box.width() * 0.88, box.top() + box.height() * 0.22);
        painter.drawPath(check);
    } else {
        const double side = box.width() * 0.62;
        painter.drawRoundedRect(QRectF(box.topLeft() + QPointF(box.width() - side, 0), QSizeF(side, side)), 2, 2);
        painter.drawRoundedRect(QRectF(box.topLeft() + QPointF(0, box.height() - side), QSizeF(side, side)), 2, 2);
    }
    painter.restore();
}

} // namespace

TagPill::TagPill(QWidget* parent) : QAbstractButton(parent) {
    setText(QString::fromUtf8(ExportReducer::kCopyTag.data(), static_cast<qsizetype>(ExportReducer::kCopyTag.size())));
    setCursor(Qt::PointingHandCursor);
}

void TagPill::setCopied(bool copied) {
    if (copied == copied_) return;
    copied_ = copied;
    update();
}

QSize TagPill::sizeHint() const {
    const QFontMetrics metrics(tagFont());
    const int content = metrics.horizontalAdvance(text()) + spacing + 1 + spacing + symbolSize;
    return {content + 2 * horizontalPadding, std::max(metrics.height(), 20) + 2 * verticalPadding};
}

void TagPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(255, 255, 255, 51), 1));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    const QFontMetrics metrics(tagFont());
    const double content = sizeHint().width() - 2 * horizontalPadding;
    double x = (width() - content) / 2;
    const double midY = height() / 2.0;
    painter.setFont(tagFont());
    painter.setPen(Qt::white);
    const int textWidth = metrics.horizontalAdvance(text());
    painter.drawText(QRectF(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += textWidth + spacing;
    painter.fillRect(QRectF(x, midY - 10, 1, 20), QColor(255, 255, 255, 51));
    x += 1 + spacing;
    drawSymbol(painter, QRectF(x, midY - symbolSize / 2.0, symbolSize, symbolSize), copied_);
}

} // namespace tw
