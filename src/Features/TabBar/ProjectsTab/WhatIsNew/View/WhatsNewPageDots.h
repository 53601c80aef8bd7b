#pragma once

#include <QWidget>

namespace tw {

// One dot per slide, the current one a wider, brighter capsule. A `current`
// outside the range highlights none.
class WhatsNewPageDots : public QWidget {
public:
    explicit WhatsNewPageDots(QWidget* parent = nullptr);

    static constexpr int dotHeight = 6;
    static constexpr int dotWidth = 6;
    static constexpr int currentDotWidth = 18;
    static constexpr int spacing = 6;

    void setPages(int count, int current);
    int count() const { return count_; }
    int current() const { return current_; }
    // The dots' rectangles, left to right.
    QRect dotRect(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rowWidth() const;

    int count_ = 0;
    int current_ = 0;
};

} // namespace tw
