#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewMediaArea.h"

#include "Features/TabBar/ProjectsTab/WhatIsNew/View/WhatsNewChapterCaption.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tw {

WhatsNewMediaArea::WhatsNewMediaArea(WhatsNewFeature feature, QWidget* parent)
    : QWidget(parent), feature_(std::move(feature)) {
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void WhatsNewMediaArea::setSlide(int slide) {
    slide_ = slide;
    update();
}

int WhatsNewMediaArea::heightForWidth(int width) const {
    const double ratio = feature_.videoAspectRatio > 0 ? feature_.videoAspectRatio : 1;
    return int(std::lround(width / ratio));
}

void WhatsNewMediaArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(frame, QColor(255, 255, 255, 10));
    painter.setPen(QPen(QColor(255, 255, 255, 20), 1));
    painter.drawPath(frame);
    if (slide_ >= 0 && slide_ < int(feature_.slides.size()))
        paintCaptionCapsule(painter, rect().adjusted(10, 10, -10, -10),
                            QString::fromStdString(feature_.slides[std::size_t(slide_)].caption));
}

} // namespace tw
