#pragma once

#include <QPalette>

class QApplication;

namespace tw {

// The program is always dark, whatever the desktop's own setting.
QPalette darkPalette();
// The style that follows the palette everywhere, with darkPalette().
void applyDarkAppearance(QApplication& app);

} // namespace tw
