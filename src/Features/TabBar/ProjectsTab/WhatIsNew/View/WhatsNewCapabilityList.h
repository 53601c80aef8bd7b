#pragma once

#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewFeature.h"

#include <QWidget>

#include <vector>

namespace tw {

// Rows of an icon and a text, with a faint divider between rows (none after the last).
class WhatsNewCapabilityList : public QWidget {
public:
    explicit WhatsNewCapabilityList(std::vector<WhatsNewFeature::Capability> capabilities, QWidget* parent = nullptr);

    static constexpr int minimumRowHeight = 38;
    static constexpr int iconSlotWidth = 20;
    static constexpr int iconHeight = 13;

    int rowCount() const { return static_cast<int>(capabilities_.size()); }
    int dividerCount() const { return std::max(0, rowCount() - 1); }
    // The asset image when the capability names one, else its symbol; white 55 %.
    static QPixmap icon(const WhatsNewFeature::Capability& capability);

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rowHeight(int index, int width) const;
    QRect textRect(int index, int width) const;

    std::vector<WhatsNewFeature::Capability> capabilities_;
};

} // namespace tw
