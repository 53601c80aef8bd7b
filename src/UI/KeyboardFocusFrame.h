#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

class QApplication;
class QWidget;

namespace tw {

// Draws a ring around whichever control has the keyboard focus. Most of this
// program's controls are painted by hand or styled without a border, which
// leaves the style nothing to draw focus on, so one ring follows the focus
// across every window instead. The style still decides when it shows
// (Fusion: once the keyboard has moved the focus).
class KeyboardFocusFrame : public QObject {
public:
    // The ring is drawn in `colour`, else in the application palette's highlight.
    explicit KeyboardFocusFrame(QApplication& app, std::optional<QColor> colour = std::nullopt);

    // False for the controls the style marks itself when focused (text
    // fields, and Qt's own buttons, boxes and sliders left unstyled) and for
    // widgets that take no focus themselves.
    static bool framesControl(const QWidget& widget);
    // The control the ring is around now, or null.
    QWidget* framedControl() const;
    // The ring itself while it follows a control, or null.
    QWidget* ring() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void watchChain(QWidget* control, QWidget* host);
    void place();

    std::optional<QColor> colour_;
    QPointer<QWidget> control_;
    QPointer<QWidget> ring_;
    // The control and its parents up to the ring's own parent: any of them
    // moving (a scroll, a layout pass) moves the control on screen.
    std::vector<QPointer<QWidget>> chain_;
};

} // namespace tw
