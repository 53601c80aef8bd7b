#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewPageDots.h"

#include <QPainter>

#include <algorithm>

namespace tw {

WhatsNewPageDots::WhatsNewPageDots(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void WhatsNewPageDots::setPages(int count, int current) {
    count_ = std::max(0, count);
    current_ = current;
    updateGeometry();
    update();
}

int WhatsNewPageDots::rowWidth() const {
    if (count_ == 0) return 0;
    const bool highlighted = current_ >= 0 && current_ < count_;
    return count_ * dotWidth + (highlighted ? currentDotWidth - dotWidth : 0) + (count_ - 1) * spacing;
}

QSize WhatsNewPageDots::sizeHint() const { return {rowWidth(), dotHeight}; }

QRect WhatsNewPageDots::dotRect(int index) const {
    int x = (width() - rowWidth()) / 2;
    for (int i = 0; i < index; ++i) x += (i == current_ ? currentDotWidth : dotWidth) + spacing;
    return {x, (height() - dotHeight) / 2, index == current_ ? currentDotWidth : dotWidth, dotHeight};
}

void WhatsNewPageDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count_; ++i) {
        QColor fill = Qt::white;
        fill.setAlphaF(i == current_ ? 0.9 : 0.25);
        painter.setBrush(fill);
        painter.drawRoundedRect(dotRect(i), dotHeight / 2.0, dotHeight / 2.0);
    }
}

} // namespace tw
