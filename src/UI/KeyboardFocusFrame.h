#pragma once

#include <QObject>
#include <QPointer>

class QApplication;
class QFocusFrame;
class QWidget;

namespace tw {

// Draws the style's focus rectangle around whichever control has the
// keyboard focus. Most of this program's controls are painted by hand or
// styled without a border, which leaves the style nothing to draw focus on,
// so one frame follows the focus across every window instead. The style
// still decides when it shows (Fusion: once the keyboard has moved the focus).
class KeyboardFocusFrame : public QObject {
public:
    explicit KeyboardFocusFrame(QApplication& app);

    // False for the controls the style marks itself when focused: text
    // fields, and Qt's own buttons, boxes and sliders left unstyled.
    static bool framesControl(const QWidget& widget);
    // The control the frame is around now, or null.
    QWidget* framedControl() const;

private:
    void follow(QWidget* focused);

    QPointer<QFocusFrame> frame_;
};

} // namespace tw
