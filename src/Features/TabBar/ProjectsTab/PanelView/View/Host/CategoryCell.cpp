#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryCell.h"

#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tw {

namespace {

QFont titleFont() { return fontNamed("ClashDisplay-SemiBold", 12); }

} // namespace

CategoryCell::CategoryCell(QWidget* parent, std::shared_ptr<MainScheduler> scheduler)
    : QWidget(parent), press_(this, std::move(scheduler)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CategoryCell::setTitle(const QString& title) {
    title_ = title;
    setAccessibleName(title);
    update();
}

void CategoryCell::setDotHidden(bool hidden) {
    dotHidden_ = hidden;
    update();
}

void CategoryCell::updateAppearance(bool isSelected) {
    appearsSelected_ = isSelected;
    update();
}

QSize CategoryCell::size(const QString& title, bool showsDot) {
    const double text = QFontMetricsF(titleFont()).horizontalAdvance(title);
    const double width = 2 * horizontalInset + text + (showsDot ? dotSpacing + dotSize : 0);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(cellHeight)};
}

void CategoryCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(pressScale(), pressScale());
    painter.translate(-centre);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.setClipPath(capsule);
    const QColor ink = appearsSelected_ ? assetColor(AssetColor::background) : QColor(Qt::white);
    if (appearsSelected_) painter.fillPath(capsule, assetColor(AssetColor::gradientYellow));

    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(title_);
    const double content = textWidth + (dotHidden_ ? 0 : dotSpacing + dotSize);
    // Centred between the insets; a narrow cell clips the title at its end.
    const double x = std::max(horizontalInset, (width() - content) / 2);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, title_);
    if (!dotHidden_) {
        const QRectF dot(x + textWidth + dotSpacing, (height() - dotSize) / 2, dotSize, dotSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(dot);
    }
}

} // namespace tw
