#pragma once

#include <QWidget>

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

} // namespace tw
