#pragma once

#include <QAbstractButton>

namespace tw {

// A plain tab button whose touch area reaches 15 points past its left and
// right edges and 8 points past its top and bottom, so small text tabs are
// easy to hit. Its owner routes presses that land in that margin to it.
class WideHitButton : public QAbstractButton {
public:
    static constexpr double horizontalSlop = 15;
    static constexpr double verticalSlop = 8;

    using QAbstractButton::QAbstractButton;

    // In the button's own coordinates.
    bool pointInside(QPointF point) const;

protected:
    bool hitButton(const QPoint& pos) const override { return pointInside(pos); }
    void paintEvent(QPaintEvent*) override {}
};

} // namespace tw
