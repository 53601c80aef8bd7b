#pragma once

#include <QColor>
#include <QWidget>

namespace tw {

// A flat colour with its own fading alpha on top of the colour's: the dims
// over a cell and the header's hairline. Lets mouse events through.
class BatchGridShade : public QWidget {
public:
    BatchGridShade(QColor color, QWidget* parent);

    double alpha() const { return alpha_; }
    void setAlpha(double alpha);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    double alpha_ = 1;
};

} // namespace tw
