#pragma once

#include "Features/TabBar/Settings/ProductLinks.h"
#include "Features/TabBar/Settings/SettingsClient.h"

#include <functional>

class QWidget;

namespace tw {

// The desktop's answers to the settings feature:
// - a review: the desktop has no system review prompt, so the store page,
//   where reviews are written, opens instead;
// - sharing: the text and the store page go to the clipboard, confirmed by a toast;
// - the app's settings page: the desktop keeps none per app; the app follows
//   the desktop's language, which a toast explains.
// `host` gives the window the toasts appear over (none: no toast).
SettingsClient makeDesktopSettingsClient(ProductLinks links, std::function<QWidget*()> host);

// What is put on the clipboard: the text and the address on lines of their own.
std::string sharedAppText(const std::string& text, const std::string& storePage);

} // namespace tw
