#pragma once

class QMenu;
class QWidget;

namespace tw {

// Keeps a pop-up menu inside the window it opens from (and on its screen):
// a menu of a control near the window's right or bottom edge opens toward
// the inside instead of running past the edge. Qt places the menu first;
// this moves it, each time it shows, as little as it takes.
void keepMenuInsideWindow(QMenu* menu, const QWidget* anchor);

} // namespace tw
