#pragma once

#include <QWidget>

namespace tw {

// A thin bar filled in the brand colour to a fraction 0...1 over a faint track.
class BatchProgressBar : public QWidget {
public:
    static constexpr int barHeight = 4;

    explicit BatchProgressBar(QWidget* parent = nullptr);

    void setValue(double fraction);
    double value() const { return value_; }

    QSize sizeHint() const override { return {100, barHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_ = 0;
};

} // namespace tw
