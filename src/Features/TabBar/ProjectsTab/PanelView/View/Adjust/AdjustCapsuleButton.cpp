#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustCapsuleButton.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustIcons.h"
#include "UI/Typeface.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tw {

namespace {

constexpr double kInsetX = 10;
constexpr double kImageGap = 4;
constexpr QSizeF kChevron{8, 5};

} // namespace

AdjustCapsuleButton::AdjustCapsuleButton(QWidget* parent) : QAbstractButton(parent) {
    setFont(fontNamed("ClashDisplay-Medium", 9));
    setFixedHeight(28);
    setCursor(Qt::PointingHandCursor);
}

void AdjustCapsuleButton::setSymbol(QImage symbol) {
    symbol_ = std::move(symbol);
    updateGeometry();
    update();
}

void AdjustCapsuleButton::setColor(const QColor& color) {
    color_ = color;
    update();
}

void AdjustCapsuleButton::setBorderColor(const QColor& color) {
    borderColor_ = color;
    update();
}

void AdjustCapsuleButton::setShowsChevron(bool shows) {
    showsChevron_ = shows;
    updateGeometry();
    update();
}

void AdjustCapsuleButton::setOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

void AdjustCapsuleButton::setTitle(const QString& title) {
    setText(title);
    updateGeometry();
    update();
}

QSize AdjustCapsuleButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    double w = 2 * kInsetX + metrics.horizontalAdvance(text());
    if (hasSymbol()) w += symbol_.deviceIndependentSize().width() + (text().isEmpty() ? 0 : kImageGap);
    if (showsChevron_) w += metrics.horizontalAdvance(QStringLiteral("  ")) + kChevron.width();
    return {static_cast<int>(std::ceil(w)), 28};
}

void AdjustCapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    painter.setPen(QPen(borderColor_, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    const QFontMetricsF metrics(font());
    const double contentWidth = sizeHint().width() - 2 * kInsetX;
    double x = (width() - contentWidth) / 2;
    const double midY = height() / 2.0;
    if (hasSymbol()) {
        const QSizeF s = symbol_.deviceIndependentSize();
        painter.drawImage(QPointF(x, midY - s.height() / 2), tinted(symbol_, color_));
        x += s.width() + (text().isEmpty() ? 0 : kImageGap);
    }
    painter.setPen(color_);
    painter.setFont(font());
    const double textWidth = metrics.horizontalAdvance(text());
    painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += textWidth;
    if (showsChevron_) {
        x += metrics.horizontalAdvance(QStringLiteral("  "));
        const QImage chevron = tinted(panelSymbol("chevron.down", kChevron.width()), color_);
        painter.drawImage(QRectF(QPointF(x, midY - kChevron.height() / 2), kChevron), chevron,
                          QRectF(0, chevron.height() * 0.2, chevron.width(), chevron.height() * 0.6));
    }
}

} // namespace tw
