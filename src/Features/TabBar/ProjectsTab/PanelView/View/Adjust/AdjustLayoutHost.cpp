#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustLayoutHost.h"

#include <QPainter>

namespace tw {

void AdjustLayoutHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void AdjustLayoutHost::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!background) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*background);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

void pinChildren(AdjustLayoutHost* host) {
    host->place = [host](QSize size) {
        for (QObject* child : host->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
                widget->setGeometry(QRect(QPoint(0, 0), size));
    };
}

} // namespace tw
