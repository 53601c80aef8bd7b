#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewBulletList.h"

#include "UI/Typeface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace tw {

namespace {

QFont bulletFont() { return fontNamed("ClashDisplay-Regular", 15); }

constexpr int textIndent = WhatsNewBulletList::bulletSize + WhatsNewBulletList::bulletSpacing;

} // namespace

WhatsNewBulletList::WhatsNewBulletList(std::vector<WhatsNewFeature::Capability> capabilities, QWidget* parent)
    : QWidget(parent), capabilities_(std::move(capabilities)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QStringList texts;
    for (const auto& c : capabilities_) texts << QString::fromStdString(c.text);
    setAccessibleName(texts.join(QLatin1Char('\n')));
}

QRect WhatsNewBulletList::textRect(int index, int width) const {
    const QFontMetrics metrics(bulletFont());
    const QString text = QString::fromStdString(capabilities_[std::size_t(index)].text);
    const int textWidth = std::max(1, width - textIndent);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap | Qt::AlignLeft, text);
    return {textIndent, rowTop(index, width), textWidth, std::max(bounds.height(), metrics.height())};
}

int WhatsNewBulletList::rowTop(int index, int width) const {
    int top = 0;
    for (int i = 0; i < index; ++i) top += textRect(i, width).height() + rowSpacing;
    return top;
}

double WhatsNewBulletList::firstBaseline(int index, int width) const {
    return rowTop(index, width) + QFontMetricsF(bulletFont()).ascent();
}

QRectF WhatsNewBulletList::bulletRect(int index, int width) const {
    const double centreY = firstBaseline(index, width) - QFontMetricsF(bulletFont()).xHeight() / 2;
    return {0, centreY - bulletSize / 2.0, double(bulletSize), double(bulletSize)};
}

int WhatsNewBulletList::heightForWidth(int width) const {
    if (capabilities_.empty()) return 0;
    const QRect last = textRect(rowCount() - 1, width);
    return last.bottom() + 1;
}

void WhatsNewBulletList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(bulletFont());
    for (int i = 0; i < rowCount(); ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, int(0.4 * 255)));
        painter.drawEllipse(bulletRect(i, width()));
        painter.setPen(QColor(255, 255, 255, int(0.7 * 255)));
        painter.drawText(textRect(i, width()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(capabilities_[std::size_t(i)].text));
    }
}

} // namespace tw
