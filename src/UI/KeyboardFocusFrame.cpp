#include "UI/KeyboardFocusFrame.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextEdit>
#include <QToolButton>

#include <typeinfo>

namespace tw {

namespace {

// Qt's frame asks the style for a frame control that only the macOS style
// draws; this one draws the focus rectangle every style has, on the ring the
// frame keeps around its control.
class FocusRing : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        QWidget* control = widget();
        if (!control) return;
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(control);
        option.rect = rect();
        option.backgroundColor = control->palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, control);
    }
};

template <class... Kinds>
bool isExactly(const QWidget& widget) {
    return ((typeid(widget) == typeid(Kinds)) || ...);
}

} // namespace

KeyboardFocusFrame::KeyboardFocusFrame(QApplication& app) : QObject(&app) {
    connect(&app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

bool KeyboardFocusFrame::framesControl(const QWidget& widget) {
    if (widget.isWindow()) return false;
    if (qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
        qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget))
        return false;
    const bool stylesItsFocus =
        isExactly<QPushButton, QToolButton, QCheckBox, QRadioButton, QSlider, QComboBox>(widget);
    return !(stylesItsFocus && widget.styleSheet().isEmpty());
}

QWidget* KeyboardFocusFrame::framedControl() const { return frame_ ? frame_->widget() : nullptr; }

void KeyboardFocusFrame::follow(QWidget* focused) {
    if (!focused || !framesControl(*focused)) {
        if (frame_) frame_->setWidget(nullptr);
        return;
    }
    // The frame lives beside its control, so it goes when the control's parent does.
    if (!frame_) frame_ = new FocusRing(focused);
    frame_->setWidget(focused);
}

} // namespace tw
