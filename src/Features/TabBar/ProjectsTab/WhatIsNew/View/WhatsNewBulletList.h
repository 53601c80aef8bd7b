#pragma once

#include "Features/TabBar/ProjectsTab/WhatIsNew/WhatsNewFeature.h"

#include <QWidget>

#include <vector>

namespace tw {

// Capabilities as a bulleted list: a small dot, then the text, wrapping onto
// as many lines as it needs. Each dot sits half an x-height above the first
// line's baseline, in the middle of its lower-case letters, at any text size.
class WhatsNewBulletList : public QWidget {
public:
    explicit WhatsNewBulletList(std::vector<WhatsNewFeature::Capability> capabilities, QWidget* parent = nullptr);

    static constexpr int bulletSize = 4;
    static constexpr int bulletSpacing = 12;
    static constexpr int rowSpacing = 12;

    int rowCount() const { return static_cast<int>(capabilities_.size()); }
    // Where row `index` draws its bullet and its text, for a list `width` wide.
    QRectF bulletRect(int index, int width) const;
    QRect textRect(int index, int width) const;
    // The first line's baseline of row `index`.
    double firstBaseline(int index, int width) const;

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rowTop(int index, int width) const;

    std::vector<WhatsNewFeature::Capability> capabilities_;
};

} // namespace tw
