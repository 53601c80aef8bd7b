#pragma once

#include <QWidget>

#include <functional>

namespace tw {

// A slider over `count` steps. While the pointer drags it names the step under
// it on every move, also when that is the current one; with fewer than two
// steps the knob rests at the start and drags do nothing.
class SnapSlider : public QWidget {
public:
    explicit SnapSlider(QWidget* parent = nullptr);

    std::function<void(int)> onSnap;

    void setSteps(int index, int count);
    int index() const { return index_; }
    int count() const { return count_; }
    // Where the knob stands, 0...1.
    double fraction() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(double x);

    int index_ = 0;
    int count_ = 0;
    bool dragging_ = false;
};

} // namespace tw
