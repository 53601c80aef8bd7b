#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tw {

// Keeps the keyboard inside a sheet, card, cover or prompt for as long as it
// shows. When the sheet opens the focus moves into it (to `first`, else to
// the sheet itself, from which Tab reaches its first control); Tab and
// Shift+Tab go round its own controls; keys and shortcuts meant for anything
// else in its window go nowhere, so nothing behind the sheet acts on them,
// while the controls around it (the screen that presents it) still hear the
// keys its controls leave, such as Escape. When it closes the focus goes
// back where it was before it opened.
//
// Several sheets can be up in one window: the one that opened last holds the
// keyboard, and one closing hands it back to the one under it.
class SheetFocus : public QObject {
public:
    // Lives as long as `sheet`; holds the keyboard whenever `sheet` is shown,
    // from now on if it shows already.
    static SheetFocus* hold(QWidget* sheet, QWidget* first = nullptr);

    // The sheet that holds the keyboard in `window`, or null.
    static QWidget* holder(const QWidget* window);

    // The control that takes the focus when the sheet opens; null for the sheet itself.
    void setFirst(QWidget* first) { first_ = first; }

    ~SheetFocus() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SheetFocus(QWidget* sheet, QWidget* first);

    friend class SheetFocusGuard;

    void opened();
    void closed();
    // Moves the focus into the sheet unless a control of its own has it.
    void takeFocus();
    bool contains(const QWidget* widget) const;
    // The sheet's next control after `from` in tab order, going round; null when it has none.
    QWidget* nextControl(QWidget* from, bool forward) const;

    QWidget* sheet_;
    QPointer<QWidget> first_;
    // Where the focus was when the sheet opened, and the sheet's control that had it last.
    QPointer<QWidget> returnTo_;
    QPointer<QWidget> lastInside_;
    bool holding_ = false;
};

} // namespace tw
