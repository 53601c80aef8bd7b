#include "UI/SheetFocus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace tw {

namespace {

bool takesTabFocus(const QWidget* w) {
    return w && !w->isWindow() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
           !w->focusProxy();
}

bool canHoldFocus(const QWidget* w) { return w && w->isEnabled() && w->isVisible(); }

// Text boxes that type a Tab rather than move on with it.
bool typesTab(const QWidget* w) {
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) return !text->tabChangesFocus() && !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->tabChangesFocus() && !plain->isReadOnly();
    return false;
}

// The widget a shortcut belongs to: a QShortcut's parent, an action's first widget.
const QWidget* shortcutOwner(const QObject* receiver) {
    if (qobject_cast<const QShortcut*>(receiver)) return qobject_cast<const QWidget*>(receiver->parent());
    if (const auto* action = qobject_cast<const QAction*>(receiver)) {
        for (const QObject* object : action->associatedObjects())
            if (const auto* widget = qobject_cast<const QWidget*>(object)) return widget;
    }
    return nullptr;
}

} // namespace

// Sees every key, shortcut and focus change of the application once, and
// keeps them to the sheet that holds the keyboard in their window.
class SheetFocusGuard : public QObject {
public:
    static SheetFocusGuard& instance() {
        if (!guard()) guard() = new SheetFocusGuard;
        return *guard();
    }
    // The guard if one is made and its application still runs, else null.
    static SheetFocusGuard* existing() { return guard(); }

    void opened(SheetFocus* sheet) {
        forget(sheet);
        open_.emplace_back(sheet);
    }
    void forget(SheetFocus* sheet) {
        std::erase_if(open_, [sheet](const QPointer<SheetFocus>& s) { return !s || s == sheet; });
    }

    SheetFocus* top(const QWidget* window) const {
        if (!window) return nullptr;
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            SheetFocus* s = it->data();
            if (s && s->holding_ && s->sheet_->isVisible() && s->sheet_->window() == window) return s;
        }
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (open_.empty()) return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return filterKey(watched, static_cast<QKeyEvent*>(event));
        case QEvent::Shortcut: {
            const QWidget* owner = shortcutOwner(watched);
            SheetFocus* holder = owner ? top(owner->window()) : nullptr;
            return holder && !holder->contains(owner);
        }
        default: return false;
        }
    }

private:
    SheetFocusGuard() : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    }

    bool filterKey(QObject* watched, QKeyEvent* key) {
        auto* widget = qobject_cast<QWidget*>(watched);
        SheetFocus* holder = widget ? top(widget->window()) : nullptr;
        if (!holder) return false;
        if (holder->contains(widget)) {
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (key->type() != QEvent::KeyPress || !tab || !plain || widget != QApplication::focusWidget() ||
                typesTab(widget))
                return false;
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (QWidget* next = holder->nextControl(widget, forward)) {
                next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                // As Qt's own Tab does, the scroll areas around it bring it into view.
                for (QWidget* p = next->parentWidget(); p && p != holder->sheet_->parentWidget(); p = p->parentWidget())
                    if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(next);
            }
            return true;
        }
        // What the sheet's controls leave goes on to the screens around it.
        if (widget->isAncestorOf(holder->sheet_)) return false;
        // Meant for a control behind the sheet.
        holder->takeFocus();
        return true;
    }

    void focusMoved(QWidget* now) {
        SheetFocus* holder = now ? top(now->window()) : nullptr;
        if (!holder) return;
        if (holder->contains(now)) {
            holder->lastInside_ = now;
            return;
        }
        holder->takeFocus();
    }

    static QPointer<SheetFocusGuard>& guard() {
        static QPointer<SheetFocusGuard> made;
        return made;
    }

    std::vector<QPointer<SheetFocus>> open_;
};

SheetFocus::SheetFocus(QWidget* sheet, QWidget* first) : QObject(sheet), sheet_(sheet), first_(first) {
    sheet->installEventFilter(this);
}

SheetFocus::~SheetFocus() {
    if (!holding_) return;
    holding_ = false;
    SheetFocusGuard* guard = SheetFocusGuard::existing();
    if (!guard) return;
    guard->forget(this);
    // Taken down while it showed: the focus goes back once the sheet is gone,
    // to a control that is still there.
    if (QWidget* back = returnTo_) {
        QTimer::singleShot(0, back, [back] {
            const QWidget* focus = QApplication::focusWidget();
            if ((focus && focus->isVisible()) || !canHoldFocus(back)) return;
            SheetFocusGuard* live = SheetFocusGuard::existing();
            if (SheetFocus* holder = live ? live->top(back->window()) : nullptr; holder && !holder->contains(back))
                return holder->takeFocus();
            back->setFocus(Qt::OtherFocusReason);
        });
    }
}

SheetFocus* SheetFocus::hold(QWidget* sheet, QWidget* first) {
    SheetFocus* focus = nullptr;
    for (QObject* child : sheet->children())
        if ((focus = dynamic_cast<SheetFocus*>(child))) break;
    if (focus) {
        focus->first_ = first;
    } else {
        focus = new SheetFocus(sheet, first);
        SheetFocusGuard::instance();
    }
    if (sheet->isVisible() && !focus->holding_) focus->opened();
    return focus;
}

QWidget* SheetFocus::holder(const QWidget* window) {
    SheetFocus* top = SheetFocusGuard::instance().top(window);
    return top ? top->sheet_ : nullptr;
}

bool SheetFocus::contains(const QWidget* widget) const {
    return widget && (widget == sheet_ || sheet_->isAncestorOf(widget));
}

bool SheetFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sheet_ && !event->spontaneous()) {
        if (event->type() == QEvent::Show && !holding_) opened();
        else if (event->type() == QEvent::Hide && holding_) closed();
    }
    return QObject::eventFilter(watched, event);
}

void SheetFocus::opened() {
    holding_ = true;
    // The window's own focus when the program is not the active one, or a
    // dialog of its own has the keyboard.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != sheet_->window()) focus = sheet_->window()->focusWidget();
    returnTo_ = focus && !contains(focus) ? focus : nullptr;
    lastInside_.clear();
    SheetFocusGuard::instance().opened(this);
    takeFocus();
}

void SheetFocus::closed() {
    holding_ = false;
    SheetFocusGuard::instance().forget(this);
    QWidget* focus = QApplication::focusWidget();
    if (!focus) focus = sheet_->window()->focusWidget();
    // Something else has the keyboard already.
    if (focus && !contains(focus)) return;
    if (SheetFocus* under = SheetFocusGuard::instance().top(sheet_->window());
        under && !(returnTo_ && under->contains(returnTo_) && canHoldFocus(returnTo_)))
        return under->takeFocus();
    if (canHoldFocus(returnTo_)) returnTo_->setFocus(Qt::OtherFocusReason);
}

void SheetFocus::takeFocus() {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) focus = sheet_->window()->focusWidget();
    if (focus && focus != sheet_ && contains(focus) && focus->isVisible()) return;
    QWidget* target = nullptr;
    if (lastInside_ && contains(lastInside_) && canHoldFocus(lastInside_)) target = lastInside_;
    else if (first_ && contains(first_) && canHoldFocus(first_)) target = first_;
    // The sheet itself takes the keys its controls would (Escape), while a
    // stray Space or Return presses none of them; Tab goes on to the first.
    else target = sheet_;
    if (target != focus) target->setFocus(Qt::OtherFocusReason);
}

QWidget* SheetFocus::nextControl(QWidget* from, bool forward) const {
    // The window's focus chain passes through every widget in it once.
    QWidget* w = from;
    for (int steps = 0; steps < 100000; ++steps) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) break;
        if (w != sheet_ && contains(w) && takesTabFocus(w)) return w;
    }
    return nullptr;
}

} // namespace tw
