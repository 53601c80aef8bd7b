#include "Features/TabBar/ProjectsTab/PanelView/View/RowEndFadeView.h"

#include "UI/KitColors.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

namespace tw {

RowEndFadeView::RowEndFadeView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void RowEndFadeView::attach(QAbstractScrollArea* scrollView, QWidget* container, Edge edge, int length) {
    if (scrollView_) scrollView_->removeEventFilter(this);
    scrollView_ = scrollView;
    watchedObject_ = scrollView;
    edge_ = edge;
    length_ = length;
    setParent(container);
    stackUnder(scrollView);
    scrollView->stackUnder(this);
    scrollView->installEventFilter(this);
    for (QScrollBar* bar : {scrollView->horizontalScrollBar(), scrollView->verticalScrollBar()}) {
        QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { updateVisibility(); });
        QObject::connect(bar, &QScrollBar::rangeChanged, this, [this] { updateVisibility(); });
    }
    place();
    update();
    updateVisibility();
}

double RowEndFadeView::remainingContent() const {
    if (!scrollView_) return 0;
    // A scroll bar's maximum is the content's extent past the viewport, so
    // what is left past the visible end is its maximum less its position.
    const QScrollBar* bar =
        edge_ == Edge::bottom ? scrollView_->verticalScrollBar() : scrollView_->horizontalScrollBar();
    return bar->maximum() - bar->value();
}

void RowEndFadeView::updateVisibility() {
    if (!scrollView_) return;
    setVisible(isActive && remainingContent() > 1 && !scrollView_->isHidden());
}

void RowEndFadeView::place() {
    if (!scrollView_) return;
    const QRect area = scrollView_->geometry();
    if (edge_ == Edge::trailing) setGeometry(area.right() + 1 - length_, area.top(), length_, area.height());
    else setGeometry(area.left(), area.bottom() + 1 - length_, area.width(), length_);
}

bool RowEndFadeView::eventFilter(QObject* watched, QEvent* event) {
    // Compared as plain objects: while the scroll area is being destroyed its
    // filter still sees events, and treating it as a scroll area then is undefined.
    if (watched == watchedObject_ && scrollView_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize: place(); updateVisibility(); break;
        case QEvent::Show:
        case QEvent::Hide: updateVisibility(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RowEndFadeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor base = assetColor(AssetColor::background);
    QColor clear = base;
    clear.setAlpha(0);
    QLinearGradient gradient = edge_ == Edge::trailing ? QLinearGradient(0, 0, width(), 0)
                                                       : QLinearGradient(0, 0, 0, height());
    gradient.setColorAt(0, clear);
    gradient.setColorAt(1, base);
    painter.fillRect(rect(), gradient);
}

} // namespace tw
