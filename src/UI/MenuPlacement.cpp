/*
 * Attaches an event filter to a menu that shifts it, whenever it is shown, into the part of the
 * anchor's window that lies on the screen.
 */
#include "UI/MenuPlacement.h"

#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tw {

namespace {

// A child of the menu, so it lives exactly as long as the menu needs it.
class InsideWindow final : public QObject {
public:
    InsideWindow(QMenu* menu, const QWidget* anchor) : QObject(menu), anchor_(anchor) { menu->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) place(static_cast<QMenu*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    void place(QMenu* menu) const {
        if (!anchor_) return;
        const QWidget* window = anchor_->window();
        QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
        if (const QScreen* screen = window->screen()) bounds &= screen->availableGeometry();
        if (bounds.isEmpty()) return;
        const QRect shown = menu->geometry();
        // QRect::right() is the last pixel inside, hence the + 1: with bounds 0 to 799, a 200-wide
        // menu at 700 moves to 600. The outer max wins when the menu is wider than the bounds,
        // keeping its left edge visible.
        const int x = std::max(bounds.left(), std::min(shown.left(), bounds.right() + 1 - shown.width()));
        const int y = std::max(bounds.top(), std::min(shown.top(), bounds.bottom() + 1 - shown.height()));
        if (x != shown.left() || y != shown.top()) menu->move(x, y);
    }

    QPointer<const QWidget> anchor_;
};

} // namespace

void keepMenuInsideWindow(QMenu* menu, const QWidget* anchor) {
    if (menu && anchor) new InsideWindow(menu, anchor);
}

} // namespace tw
