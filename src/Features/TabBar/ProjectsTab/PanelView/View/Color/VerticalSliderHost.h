#pragma once

#include <QWidget>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;

namespace tw {

class BidirectionalSliderView;

// Stands a horizontal value slider upright, its maximum at the top, running
// the host's full height. The slider is as thick as the host, so a press
// anywhere in the host's column drives it (the track and thumb stay as thin
// as the slider draws them, along the column's middle).
class VerticalSliderHost : public QWidget {
public:
    // Takes ownership of the slider, which must have no parent.
    explicit VerticalSliderHost(BidirectionalSliderView* slider, QWidget* parent = nullptr);

    BidirectionalSliderView* slider() const { return slider_; }
    // Where pointer input arrives; in the host's own coordinates.
    QWidget* touchSurface() const;
    // A point of the host in the slider's own (horizontal) coordinates.
    QPointF sliderPoint(QPointF hostPoint) const;
    QPointF hostPoint(QPointF sliderPoint) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A slider inside a scene is not told when the host goes; it is asked to end a drag cut short.
    void hideEvent(QHideEvent* event) override;

private:
    BidirectionalSliderView* slider_;
    QGraphicsScene* scene_ = nullptr;
    QGraphicsView* view_ = nullptr;
    QGraphicsProxyWidget* proxy_ = nullptr;
};

} // namespace tw
