#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryDotsView.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Host/CategoryPager.h"

#include <QMouseEvent>
#include <QPainter>

namespace tw {

CategoryDotsView::CategoryDotsView(QWidget* parent) : QWidget(parent) {}

void CategoryDotsView::update(int count, int current) {
    count_ = count;
    current_ = current;
    setHidden(count < 2);
    QWidget::update();
}

double CategoryDotsView::spacing() const { return CategoryDotsLayout{count_, static_cast<double>(width())}.spacing(); }

void CategoryDotsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const CategoryDotsLayout layout{count_, static_cast<double>(width())};
    const double size = CategoryDotsLayout::dotSize;
    for (int i = 0; i < count_; ++i) {
        QColor colour(Qt::white);
        if (i != current_) colour.setAlphaF(0.3f);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(layout.dotX(i), (height() - size) / 2, size, size));
    }
}

void CategoryDotsView::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CategoryDotsView::mouseReleaseEvent(QMouseEvent* event) {
    const auto picked = CategoryDotsLayout{count_, static_cast<double>(width())}.nearestDot(event->position().x());
    if (picked && *picked != current_ && onSelect) onSelect(*picked);
}

} // namespace tw
