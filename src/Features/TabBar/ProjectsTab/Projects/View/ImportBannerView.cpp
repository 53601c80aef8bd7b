/*
 * Paints a button as a rounded dark card with a symbol, a fixed title and a subtitle made from a
 * file name. The constructor loads the title once; setFileName then builds the subtitle and the
 * accessible name and asks for a repaint. Painting and the size hint share the vertical padding,
 * so changing it affects both.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ImportBannerView.h"

#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsAlertTexts.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/SystemSymbols.h"

#include <QPainter>
#include <QPainterPath>

namespace tw {

namespace {

constexpr int outerInset = 16;
constexpr int innerHorizontal = 16;
constexpr int innerVertical = 12;
constexpr int symbolSize = 22;

} // namespace

ImportBannerView::ImportBannerView(QWidget* parent) : QAbstractButton(parent) {
    title_ = QString::fromStdString(localized("projects.import_banner.title"));
    setAccessibleDescription(QString::fromStdString(localized("projects.import_banner.hint")));
    setCursor(Qt::PointingHandCursor);
}

// The accessible name carries the whole subtitle, even when painting shortens it. A repaint is
// enough because the size hint does not depend on the text.
void ImportBannerView::setFileName(const std::string& fileName) {
    subtitle_ = QString::fromStdString(ProjectsAlertTexts::importBannerSubtitle(fileName));
    setAccessibleName(title_ + QLatin1Char(' ') + subtitle_);
    update();
}

QSize ImportBannerView::sizeHint() const {
    const QFontMetrics metrics(font());
    // Two text lines, the 2 pixels between them and the padding: a line height of 16 gives 24 + 32
    // + 2 = 58.
    return {360, 2 * innerVertical + 2 * metrics.height() + 2};
}

void ImportBannerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(outerInset, 0, -outerInset, 0);
    QPainterPath shape;
    shape.addRoundedRect(card, 16, 16);
    painter.fillPath(shape, QColor(60, 60, 64, 215));
    const QRectF content = card.adjusted(innerHorizontal, innerVertical, -innerHorizontal, -innerVertical);
    const QPixmap symbol = systemSymbolPixmap("square.and.arrow.down.fill", {symbolSize, symbolSize}, Qt::white,
                                              devicePixelRatioF());
    painter.drawPixmap(QPointF(content.left(), content.center().y() - symbolSize / 2.0), symbol);
    // Text starts 66 pixels from the widget's left edge (16 + 16 + 22 + 12), which leaves 262 at a
    // width of 360.
    const QRectF texts = content.adjusted(symbolSize + 12, 0, 0, 0);
    QFont titleFont = font();
    titleFont.setWeight(QFont::DemiBold);
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    const QFontMetrics titleMetrics(titleFont);
    painter.drawText(QRectF(texts.left(), texts.top(), texts.width(), titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, title_);
    QFont captionFont = font();
    captionFont.setPointSizeF(std::max(1.0, captionFont.pointSizeF() - 1));
    painter.setFont(captionFont);
    painter.setPen(QColor(235, 235, 245, 153));
    const QFontMetrics captionMetrics(captionFont);
    // Cut in the middle so that both ends of a long subtitle stay visible.
    const QString elided = captionMetrics.elidedText(subtitle_, Qt::ElideMiddle, static_cast<int>(texts.width()));
    painter.drawText(QRectF(texts.left(), texts.top() + titleMetrics.height() + 2, texts.width(), captionMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, elided);
}

} // namespace tw
