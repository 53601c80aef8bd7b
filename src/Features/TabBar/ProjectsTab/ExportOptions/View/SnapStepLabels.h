#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace tw {

// The tappable names under a SnapSlider's steps: the first flush with the
// leading edge, the last with the trailing edge, the others centred on the
// knob centres of a slider of the same width when `knobInset` is 10, moved
// aside only as far as it takes to keep `minimumGap` between two names. A tap
// names its label, also the selected one.
class SnapStepLabels : public QWidget {
public:
    static constexpr int viewHeight = 36;
    static constexpr double textSize = 14;
    static constexpr double minimumGap = 10;

    explicit SnapStepLabels(QWidget* parent = nullptr);

    std::function<void(int)> onTap;

    void setLabels(QStringList labels, int selectedIndex);
    void setTouchPadding(QMarginsF padding);
    void setKnobInset(double inset);

    const QStringList& labels() const { return labels_; }
    int selectedIndex() const { return selectedIndex_; }
    // The padded box of label i (its tap area), in the view's coordinates.
    QRectF labelRect(int index) const;

    QSize sizeHint() const override { return {300, viewHeight}; }
    QSize minimumSizeHint() const override { return {100, viewHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont fontFor(int index) const;
    std::vector<QRectF> labelRects() const;
    int labelAt(QPointF point) const;

    QStringList labels_;
    int selectedIndex_ = 0;
    QMarginsF touchPadding_;
    double knobInset_ = 0;
    int pressedIndex_ = -1;
};

} // namespace tw
