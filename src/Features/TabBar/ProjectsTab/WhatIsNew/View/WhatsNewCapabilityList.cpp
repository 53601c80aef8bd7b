#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewCapabilityList.h"

#include "UI/AssetImages.h"
#include "UI/SystemSymbols.h"
#include "UI/Typeface.h"

#include <QPainter>

#include <algorithm>

namespace tw {

namespace {

constexpr int rowPadding = 8;
constexpr int iconSpacing = 12;
constexpr int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

QFont textFont() { return fontNamed("ClashDisplay-Regular", 14); }

QColor capabilityWhite(double alpha) {
    QColor c = Qt::white;
    c.setAlphaF(alpha);
    return c;
}

} // namespace

WhatsNewCapabilityList::WhatsNewCapabilityList(std::vector<WhatsNewFeature::Capability> capabilities, QWidget* parent)
    : QWidget(parent), capabilities_(std::move(capabilities)) {
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QPixmap WhatsNewCapabilityList::icon(const WhatsNewFeature::Capability& capability) {
    const QColor tint = capabilityWhite(0.55);
    if (capability.assetName) {
        QPixmap asset = assetPixmap(*capability.assetName, {iconHeight, iconHeight}, tint);
        if (!asset.isNull()) return asset;
    }
    return systemSymbolPixmap(capability.symbol, {iconHeight, iconHeight}, tint);
}

QRect WhatsNewCapabilityList::textRect(int index, int width) const {
    const int textWidth = std::max(1, width - iconSlotWidth - iconSpacing);
    const QFontMetrics metrics(textFont());
    // At most two lines, each shown whole.
    const QRect needed = metrics.boundingRect(QRect(0, 0, textWidth, 10000), textFlags,
                                              QString::fromStdString(capabilities_[std::size_t(index)].text));
    return {0, 0, textWidth, std::min(needed.height(), 2 * metrics.lineSpacing())};
}

int WhatsNewCapabilityList::rowHeight(int index, int width) const {
    return std::max(minimumRowHeight, textRect(index, width).height() + 2 * rowPadding);
}

int WhatsNewCapabilityList::heightForWidth(int width) const {
    int total = dividerCount();
    for (int i = 0; i < rowCount(); ++i) total += rowHeight(i, width);
    return total;
}

void WhatsNewCapabilityList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(textFont());
    int y = 0;
    for (int i = 0; i < rowCount(); ++i) {
        const int h = rowHeight(i, width());
        const QPixmap image = icon(capabilities_[std::size_t(i)]);
        if (!image.isNull())
            painter.drawPixmap(QPoint((iconSlotWidth - image.width()) / 2, y + (h - image.height()) / 2), image);
        painter.setPen(capabilityWhite(0.85));
        painter.drawText(QRect(iconSlotWidth + iconSpacing, y, width() - iconSlotWidth - iconSpacing, h), textFlags,
                         QString::fromStdString(capabilities_[std::size_t(i)].text));
        y += h;
        if (i + 1 < rowCount()) {
            painter.fillRect(QRect(0, y, width(), 1), capabilityWhite(0.08));
            y += 1;
        }
    }
}

} // namespace tw
