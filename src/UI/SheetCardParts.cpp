#include "UI/SheetCardParts.h"

#include "UI/KitColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tw {

SheetGrabHandle::SheetGrabHandle(QWidget* parent) : QWidget(parent) { setFixedHeight(10 + 4 + 16); }

void SheetGrabHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor faint = Qt::white;
    faint.setAlphaF(0.25f);
    painter.setBrush(faint);
    painter.drawRoundedRect(QRectF((width() - 38) / 2.0, 10, 38, 4), 2, 2);
}

void SheetCardSurface::setRoundsAllCorners(bool all) {
    if (allCorners_ == all) return;
    allCorners_ = all;
    update();
}

void SheetCardSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // For a bottom card only the top corners round: the bottom ones sit below the clip.
    painter.setClipRect(rect());
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, allCorners_ ? 0 : 28), 28, 28);
    painter.fillPath(path, assetColor(AssetColor::background));
}

bool SheetHeaderDrag::filter(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        tracking_ = true;
        started_ = false;
        start_ = mouse->globalPosition();
        return true;
    }
    case QEvent::MouseMove: {
        if (!tracking_) return false;
        const QPointF moved = static_cast<QMouseEvent*>(event)->globalPosition() - start_;
        if (!started_ && std::hypot(moved.x(), moved.y()) < threshold_) return true;
        started_ = true;
        // An upward drag never lifts the card.
        if (handlers_.moved) handlers_.moved(std::max(0.0, moved.y()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!tracking_) return false;
        tracking_ = false;
        if (started_ && handlers_.released)
            handlers_.released(static_cast<QMouseEvent*>(event)->globalPosition().y() - start_.y());
        return true;
    }
    default: return false;
    }
}

} // namespace tw
