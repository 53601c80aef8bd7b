#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

namespace tw {

// What every bottom card of the app shares: a downward drag of its header
// past `dismissDistance` closes it, counted once the pointer has moved
// `dragMinimumDistance`; hidden, it waits `hiddenOffset` below its place; its
// store hears of a close `dismissDelayMilliseconds` after the card starts to
// leave; it is never wider than `maximumCardWidth`.
struct SheetCardMetrics {
    static constexpr double dismissDistance = 90;
    static constexpr double dragMinimumDistance = 5;
    static constexpr double hiddenOffset = 760;
    static constexpr int dismissDelayMilliseconds = 300;
    static constexpr int maximumCardWidth = 560;
};

// The grab handle over a bottom card's title: a short faint capsule.
class SheetGrabHandle : public QWidget {
public:
    explicit SheetGrabHandle(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A bottom card's own surface: the background colour with rounded top
// corners; all four round when the card stands free as a side card.
class SheetCardSurface : public QWidget {
public:
    explicit SheetCardSurface(QWidget* parent) : QWidget(parent) {}

    void setRoundsAllCorners(bool all);
    bool roundsAllCorners() const { return allCorners_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool allCorners_ = false;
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
