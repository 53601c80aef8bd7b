#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

namespace tw {

// The grab handle over a bottom card's title: a short faint capsule.
class SheetGrabHandle : public QWidget {
public:
    explicit SheetGrabHandle(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A bottom card's own surface: the background colour with rounded top corners.
class SheetCardSurface : public QWidget {
public:
    explicit SheetCardSurface(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override;
};

// A downward drag of a bottom card's header, fed the header's mouse events.
// Moves count once the pointer has gone `threshold` from the press; each
// reports how far it is below the press (never less than 0). A release after
// a drag reports the distance travelled down.
class SheetHeaderDrag {
public:
    struct Handlers {
        std::function<void(double offset)> moved;
        std::function<void(double travelled)> released;
    };

    SheetHeaderDrag(double threshold, Handlers handlers) : threshold_(threshold), handlers_(std::move(handlers)) {}

    // Whether the event belonged to the drag.
    bool filter(QEvent* event);

private:
    double threshold_;
    Handlers handlers_;
    bool tracking_ = false;
    bool started_ = false;
    QPointF start_;
};

} // namespace tw
