#pragma once

#include "Features/TabBar/Settings/SettingsClient.h"

#include <functional>
#include <memory>
#include <string>

namespace tw {

class URLOpener;

// What the settings rows reach the desktop through. The program is given one
// when it is made (the live one from main(), a recording one from a journey
// that checks what each row did); a unit test gives its own.
struct DesktopSettingsServices {
    std::function<void(const std::string& text)> copyToClipboard;
    // A short notice over the program's window.
    std::function<void(const std::string& text)> showNotice;
    // Opens web pages and mail drafts (mailto); installed as the `urlOpener` dependency.
    std::shared_ptr<URLOpener> urlOpener;

    // The application's clipboard, toasts over its active window (or, with
    // none active, its first visible main window) and the desktop's handlers.
    static DesktopSettingsServices live();
};

// The desktop's answers to the settings feature:
// - a review: the desktop has no system review prompt, so the store page
//   (the `productLinks` dependency), where reviews are written, opens instead;
// - sharing: the text and the store page go to the clipboard, confirmed by a notice;
// - the app's settings page: the desktop keeps none per app; the app follows
//   the desktop's language, which a notice explains;
// - a row whose address is not set: a notice says so.
// Dependencies are resolved when a row asks, inside the store that asks.
SettingsClient makeDesktopSettingsClient(DesktopSettingsServices services);

// The notice for a row whose address (`what`: "privacy policy") is not set.
std::string addressNotSetNotice(const std::string& what);

// What is put on the clipboard: the text and the address on lines of their own.
std::string sharedAppText(const std::string& text, const std::string& storePage);

} // namespace tw
