#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

namespace tw {

// A continuous slider over 0...1 with a "suggested" mark under the knob centre
// of the suggested position. It keeps no value of its own: the owner sets the
// position and hears every new one while the pointer drags, and plays no
// haptics (the reducer does).
class BitrateSlider : public QWidget {
public:
    static constexpr int viewHeight = 56;
    static constexpr double markSpacing = 4;
    static constexpr double captionWidth = 90;

    explicit BitrateSlider(QWidget* parent = nullptr);

    std::function<void(double)> onChange;

    void setPosition(double position);
    void setSuggestedPosition(double position);
    double position() const { return position_; }
    double suggestedPosition() const { return suggestedPosition_; }

    // The tick and the caption of the suggested mark, in the slider's coordinates.
    QRectF suggestedTickRect() const;
    QRectF suggestedCaptionRect() const;

    QSize sizeHint() const override { return {300, viewHeight}; }
    QSize minimumSizeHint() const override { return {100, viewHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(double x);

    double position_ = 0;
    double suggestedPosition_ = 0;
    bool dragging_ = false;
    QString caption_;
};

} // namespace tw
