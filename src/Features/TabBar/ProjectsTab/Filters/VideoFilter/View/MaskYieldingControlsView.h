#pragma once

#include <QWidget>

#include <vector>

namespace tw {

// The controls row under the video. While it yields to the mask overlay,
// touches on its empty space or on its yielding subviews go to the widgets
// behind it; its other controls still take theirs. Qt has no per-touch hit
// test, so yielding is an input mask of the controls that stay live; the
// yielding subviews are layout space and are not drawn meanwhile.
class MaskYieldingControlsView : public QWidget {
public:
    explicit MaskYieldingControlsView(QWidget* parent = nullptr);

    void setYieldsToMask(bool yields);
    bool yieldsToMask() const { return yieldsToMask_; }
    void setYieldingViews(std::vector<QWidget*> views);
    // The widget that takes a touch at `point` (in this view); none when it falls through.
    QWidget* hitTest(QPoint point) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool isYielding(const QWidget* widget) const;
    void updateMask();

    bool yieldsToMask_ = false;
    std::vector<QWidget*> yieldingViews_;
};

} // namespace tw
