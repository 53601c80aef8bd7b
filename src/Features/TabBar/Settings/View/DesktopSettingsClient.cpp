#include "Features/TabBar/Settings/View/DesktopSettingsClient.h"

#include "Features/TabBar/Settings/ProductLinks.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Desktop/URLOpener.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/Logger.h"
#include "UI/ToastView.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>

namespace tw {

namespace {

QWidget* noticeHost() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    // Without a window manager nothing is ever active; the main window still is there.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && top->isVisible()) return top;
    return nullptr;
}

} // namespace

DesktopSettingsServices DesktopSettingsServices::live() {
    return {
        [](const std::string& text) {
            if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
        },
        [](const std::string& text) {
            if (QWidget* host = noticeHost()) (new ToastView(QString::fromStdString(text), std::nullopt))->show(host, 2.0);
        },
        makeDesktopURLOpener(),
    };
}

std::string sharedAppText(const std::string& text, const std::string& storePage) {
    if (text.empty()) return storePage;
    if (storePage.empty()) return text;
    return text + "\n" + storePage;
}

std::string addressNotSetNotice(const std::string& what) {
    std::string text = localized("settings.address_not_set");
    if (const auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, what);
    return text;
}

SettingsClient makeDesktopSettingsClient(DesktopSettingsServices services) {
    const auto notAddressed = [services](const std::string& what) {
        if (services.showNotice) services.showNotice(addressNotSetNotice(what));
    };
    return {
        [notAddressed] {
            const std::string storePage = dependency<ProductLinksKey>().appStorePage;
            if (storePage.empty()) {
                Logger::shared().warning("No address for the store page");
                return notAddressed("store page");
            }
            if (auto opened = dependency<URLOpenerKey>()->open(storePage); !opened)
                Logger::shared().error("Could not open the store page: " + std::string(description(opened.error())));
        },
        [services](const std::string& text, const std::string& storePage) {
            if (services.copyToClipboard) services.copyToClipboard(sharedAppText(text, storePage));
            if (services.showNotice) services.showNotice(localized("settings.share.link_copied"));
        },
        [services] {
            if (services.showNotice) services.showNotice(localized("settings.language.follows_desktop"));
        },
        notAddressed,
    };
}

} // namespace tw
