#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/MaskYieldingControlsView.h"

#include <QEvent>
#include <QRegion>

#include <algorithm>

namespace tw {

MaskYieldingControlsView::MaskYieldingControlsView(QWidget* parent) : QWidget(parent) {}

void MaskYieldingControlsView::setYieldsToMask(bool yields) {
    yieldsToMask_ = yields;
    updateMask();
}

void MaskYieldingControlsView::setYieldingViews(std::vector<QWidget*> views) {
    yieldingViews_ = std::move(views);
    updateMask();
}

bool MaskYieldingControlsView::isYielding(const QWidget* widget) const {
    return std::find(yieldingViews_.begin(), yieldingViews_.end(), widget) != yieldingViews_.end();
}

QWidget* MaskYieldingControlsView::hitTest(QPoint point) const {
    if (!rect().contains(point)) return nullptr;
    QWidget* hit = childAt(point);
    QWidget* taken = hit ? hit : const_cast<MaskYieldingControlsView*>(this);
    if (yieldsToMask_ && (taken == this || isYielding(taken))) return nullptr;
    return taken;
}

void MaskYieldingControlsView::updateMask() {
    if (!yieldsToMask_) {
        clearMask();
        return;
    }
    QRegion live;
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && child->isVisible() && !isYielding(child)) live += child->geometry();
    }
    // An empty mask would mean no mask at all: keep one point that no touch reaches.
    setMask(live.isEmpty() ? QRegion(-1, -1, 1, 1) : live);
}

void MaskYieldingControlsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMask();
}

bool MaskYieldingControlsView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Controls that appear, go or move change what stays live.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved ||
        event->type() == QEvent::LayoutRequest)
        updateMask();
    return handled;
}

} // namespace tw
