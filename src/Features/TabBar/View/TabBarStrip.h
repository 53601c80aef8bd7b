#pragma once

#include "Features/TabBar/TabPage.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>

namespace tw {

// One item of the bar: its picture alone, tinted with the accent colour when
// selected; the page's name is its accessible name only, never drawn.
class TabBarItemButton : public QAbstractButton {
public:
    TabBarItemButton(TabPage page, QWidget* parent = nullptr);

    static constexpr int iconSize = 26;
    TabPage page() const { return page_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override { return {iconSize + 32, iconSize + 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TabPage page_;
    bool selected_ = false;
};

// The bar under the pages: opaque black whatever lies behind it, its items in
// the order of the pages. A picked item is reported, never selected here: the
// selection comes back from the state.
class TabBarStrip : public QWidget {
public:
    explicit TabBarStrip(std::function<void(TabPage)> picked, QWidget* parent = nullptr);

    static constexpr int barHeight = 56;
    TabBarItemButton* item(TabPage page) const { return items_[static_cast<std::size_t>(page)]; }
    void setSelected(TabPage page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<TabBarItemButton*, allTabPages.size()> items_{};
};

} // namespace tw
