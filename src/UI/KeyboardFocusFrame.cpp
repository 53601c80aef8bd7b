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
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>

#include <typeinfo>

namespace tw {

namespace {

// Qt's frame asks the style for a frame control that only the macOS style
// draws. Fusion's own focus rectangle is a faint line at a fifth of the
// highlight's strength, which cannot be seen on this program's near-black
// surfaces; the ring is drawn whole in the highlight colour instead, and, as
// the style does, only once the keyboard has moved the focus.
class FocusRing : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent*) override {
        QWidget* control = widget();
        if (!control) return;
        QStyleOptionFocusRect option;
        option.initFrom(control);
        if (!(option.state & QStyle::State_KeyboardFocusChange)) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        constexpr qreal kWidth = 2;
        painter.setPen(QPen(control->palette().color(QPalette::Active, QPalette::Highlight), kWidth));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = QRectF(rect()).adjusted(kWidth / 2, kWidth / 2, -kWidth / 2, -kWidth / 2);
        painter.drawRoundedRect(ring, 4, 4);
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
