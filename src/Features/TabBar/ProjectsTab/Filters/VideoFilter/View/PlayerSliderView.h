#pragma once

#include <QWidget>

#include <functional>

namespace tw {

// The thin playback-position slider under the video. It keeps no drag state:
// every step maps the finger's absolute position to a value, so the progress
// jumps to the finger. A press that does not move is a tap.
class PlayerSliderView : public QWidget {
public:
    static constexpr int sliderHeight = 6;

    explicit PlayerSliderView(QWidget* parent = nullptr);

    double value() const { return value_; }
    // Moves the progress at once.
    void setValue(double value);
    double maxValue = 1;
    std::function<void(double)> onValueChanged;
    std::function<void(bool)> onEditingChanged;

    // The filled width as last drawn; kept when there is no positive maximum.
    double progressWidth() const { return progressWidth_; }
    QSize sizeHint() const override { return {200, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateProgress();
    void moveTo(double x);

    double value_ = 0;
    double progressWidth_ = 0;
    bool pressed_ = false;
    bool panning_ = false;
};

} // namespace tw
