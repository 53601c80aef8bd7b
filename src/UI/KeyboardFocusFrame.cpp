#include "UI/KeyboardFocusFrame.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextEdit>
#include <QToolButton>

#include <optional>
#include <typeinfo>

namespace tw {

namespace {

constexpr qreal kRingWidth = 2;
// The ring stands this far outside its control, with a point of gap, so it
// never covers the control's own edge (a card's outline, a row's title).
constexpr int kRingOutset = 3;

// Fusion's own focus rectangle is a faint line at a fifth of the highlight's
// strength, which cannot be seen on this program's near-black surfaces; the
// ring is drawn whole in the highlight colour instead, and, as the style
// does, only once the keyboard has moved the focus.
//
// It lies over everything in the nearest scrolling viewport or the window,
// not beside its control: a control that fills its parent (a row of a card,
// a card of a grid cell) would otherwise have its ring cut away by that
// parent or painted under its neighbours, down to a line a pixel thick.
class FocusRing : public QWidget {
public:
    FocusRing(QWidget* parent, std::optional<QColor> colour) : QWidget(parent), colour_(colour) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    QPointer<QWidget> control;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!control) return;
        QStyleOptionFocusRect option;
        option.initFrom(control);
        if (!(option.state & QStyle::State_KeyboardFocusChange)) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // One colour for every control: one styled by a style sheet, or laid
        // outside the screens' own palette, would carry another highlight.
        painter.setPen(QPen(colour_.value_or(QApplication::palette().color(QPalette::Active, QPalette::Highlight)),
                            kRingWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal half = kRingWidth / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 4, 4);
    }

private:
    std::optional<QColor> colour_;
};

template <class... Kinds>
bool isExactly(const QWidget& widget) {
    return ((typeid(widget) == typeid(Kinds)) || ...);
}

// Where the ring of `control` lives: the viewport of the nearest scroll area
// around it, so the ring scrolls and clips with the control, else its window.
QWidget* ringHost(QWidget* control) {
    for (QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
        if (p->isWindow()) return p;
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (area && area->viewport() == p) return p;
    }
    return nullptr;
}

} // namespace

KeyboardFocusFrame::KeyboardFocusFrame(QApplication& app, std::optional<QColor> colour)
    : QObject(&app), colour_(colour) {
    connect(&app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

bool KeyboardFocusFrame::framesControl(const QWidget& widget) {
    // A widget that takes no focus of its own holds it only for the controls
    // inside it (a sheet that has the keys while none of them has): no control to mark.
    if (widget.isWindow() || widget.focusPolicy() == Qt::NoFocus) return false;
    if (qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
        qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget))
        return false;
    const bool stylesItsFocus =
        isExactly<QPushButton, QToolButton, QCheckBox, QRadioButton, QSlider, QComboBox>(widget);
    return !(stylesItsFocus && widget.styleSheet().isEmpty());
}

QWidget* KeyboardFocusFrame::framedControl() const { return control_; }

QWidget* KeyboardFocusFrame::ring() const { return control_ ? ring_.data() : nullptr; }

void KeyboardFocusFrame::follow(QWidget* focused) {
    QWidget* host = focused && framesControl(*focused) ? ringHost(focused) : nullptr;
    if (!host) {
        control_.clear();
        watchChain(nullptr, nullptr);
        if (ring_) ring_->hide();
        return;
    }
    control_ = focused;
    if (!ring_) {
        ring_ = new FocusRing(host, colour_);
    } else if (ring_->parentWidget() != host) {
        ring_->setParent(host);
    }
    static_cast<FocusRing*>(ring_.data())->control = focused;
    watchChain(focused, host);
    place();
}

void KeyboardFocusFrame::watchChain(QWidget* control, QWidget* host) {
    for (const QPointer<QWidget>& widget : chain_)
        if (widget) widget->removeEventFilter(this);
    chain_.clear();
    for (QWidget* w = control; w && w != host; w = w->parentWidget()) {
        w->installEventFilter(this);
        chain_.emplace_back(w);
    }
}

void KeyboardFocusFrame::place() {
    if (!ring_) return;
    QWidget* host = ring_->parentWidget();
    if (!control_ || !host || !control_->isVisible()) {
        ring_->hide();
        return;
    }
    const QRect around =
        QRect(control_->mapTo(host, QPoint(0, 0)), control_->size()).adjusted(-kRingOutset, -kRingOutset, kRingOutset, kRingOutset);
    // Where the viewport or the window ends, the ring moves in rather than
    // losing a side. A widget that fills the whole of it (a page keeping the
    // keys for its screen) is the place the focus is in, not a control in it.
    const QRect shown = around & host->rect();
    if (around.contains(host->rect()) || shown.width() <= 2 * kRingWidth || shown.height() <= 2 * kRingWidth) {
        ring_->hide();
        return;
    }
    ring_->setGeometry(shown);
    ring_->show();
    ring_->raise();
    ring_->update();
}

bool KeyboardFocusFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        // Raising the ring is itself a change of order among its host's children.
        if (watched != ring_) place();
        break;
    case QEvent::ParentChange:
        follow(control_);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tw
