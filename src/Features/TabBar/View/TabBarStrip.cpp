#include "Features/TabBar/View/TabBarStrip.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/Core/AssetColor.h"
#include "UI/KitColors.h"

#include <QHBoxLayout>
#include <QPainter>

#include <string>

namespace tw {

namespace {

const char* pictureName(TabPage page) { return page == TabPage::projects ? "Folder" : "Profile"; }
std::string label(TabPage page) {
    return page == TabPage::projects ? localized("tab.projects") : localized("tab.profile");
}

} // namespace

TabBarItemButton::TabBarItemButton(TabPage page, QWidget* parent) : QAbstractButton(parent), page_(page) {
    setAccessibleName(QString::fromStdString(label(page)));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void TabBarItemButton::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    update();
}

void TabBarItemButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor tint = selected_ ? assetColor(AssetColor::main) : assetColor(AssetColor::unselected);
    const QPixmap picture = assetPixmap(pictureName(page_), QSize(iconSize, iconSize), tint, devicePixelRatioF());
    if (picture.isNull()) return;
    const QSizeF logical = QSizeF(picture.size()) / picture.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - logical.width()) / 2, (height() - logical.height()) / 2), picture);
}

TabBarStrip::TabBarStrip(std::function<void(TabPage)> picked, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const TabPage page : allTabPages) {
        auto* button = new TabBarItemButton(page, this);
        connect(button, &QAbstractButton::clicked, this, [picked, page] { picked(page); });
        row->addWidget(button, 1);
        items_[static_cast<std::size_t>(page)] = button;
    }
}

void TabBarStrip::setSelected(TabPage page) {
    for (auto* button : items_) button->setSelected(button->page() == page);
}

void TabBarStrip::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

} // namespace tw
