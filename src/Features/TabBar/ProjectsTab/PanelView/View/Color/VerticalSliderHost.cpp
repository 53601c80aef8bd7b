#include "Features/TabBar/ProjectsTab/PanelView/View/Color/VerticalSliderHost.h"

#include "Features/TabBar/ProjectsTab/PanelView/View/Sliders/BidirectionalSliderView.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHideEvent>
#include <QTransform>

namespace tw {

VerticalSliderHost::VerticalSliderHost(BidirectionalSliderView* slider, QWidget* parent)
    : QWidget(parent), slider_(slider) {
    setAttribute(Qt::WA_TranslucentBackground);
    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_, this);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setStyleSheet("background: transparent;");
    view_->viewport()->setAutoFillBackground(false);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view_->setRenderHint(QPainter::Antialiasing);
    // A widget in a scene is drawn with the scene's transform: the only way to turn one in Qt Widgets.
    slider_->setAttribute(Qt::WA_TranslucentBackground);
    proxy_ = scene_->addWidget(slider_);
}

QWidget* VerticalSliderHost::touchSurface() const { return view_->viewport(); }

QPointF VerticalSliderHost::sliderPoint(QPointF hostPoint) const { return {height() - hostPoint.y(), hostPoint.x()}; }

QPointF VerticalSliderHost::hostPoint(QPointF sliderPoint) const { return {sliderPoint.y(), height() - sliderPoint.x()}; }

void VerticalSliderHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setGeometry(rect());
    scene_->setSceneRect(0, 0, width(), height());
    // Slider (x along the track, y across) to host (y, height - x): a quarter turn counter-clockwise.
    proxy_->setTransform(QTransform(0, -1, 1, 0, 0, height()));
    slider_->resize(height(), width());
}

void VerticalSliderHost::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Told directly: a hide event sent to the slider would also hide its
    // proxy in the scene (the proxy follows its widget's show and hide
    // events), and nothing would show it again when the host comes back.
    slider_->cancelGesture();
}

} // namespace tw
