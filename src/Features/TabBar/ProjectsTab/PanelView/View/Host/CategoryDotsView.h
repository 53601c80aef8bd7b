#pragma once

#include <QWidget>

#include <functional>

namespace tw {

// One dot per category under the grid layout's title, the current one
// bright; a click picks the nearest dot. The current dot changes only
// through update(), when the state has followed the pick.
class CategoryDotsView : public QWidget {
public:
    explicit CategoryDotsView(QWidget* parent = nullptr);

    std::function<void(int)> onSelect;
    void update(int count, int current);
    int count() const { return count_; }
    int current() const { return current_; }
    double spacing() const;
    QSize sizeHint() const override { return {0, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int count_ = 0;
    int current_ = 0;
};

} // namespace tw
