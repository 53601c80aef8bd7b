#include "Features/TabBar/Settings/View/DesktopSettingsClient.h"

#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Desktop/URLOpener.h"
#include "Platform/Foundation/Localizer.h"
#include "Platform/Services/Logger.h"
#include "UI/ToastView.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tw {

namespace {

void toast(const std::function<QWidget*()>& host, std::string_view key) {
    QWidget* window = host ? host() : nullptr;
    if (!window) return;
    (new ToastView(QString::fromStdString(localized(key)), std::nullopt))->show(window, 2.0);
}

} // namespace

std::string sharedAppText(const std::string& text, const std::string& storePage) {
    if (text.empty()) return storePage;
    if (storePage.empty()) return text;
    return text + "\n" + storePage;
}

SettingsClient makeDesktopSettingsClient(ProductLinks links, std::function<QWidget*()> host) {
    return {
        [links] {
            if (links.appStorePage.empty()) return;
            if (auto opened = dependency<URLOpenerKey>()->open(links.appStorePage); !opened)
                Logger::shared().error("Could not open the store page: " + std::string(description(opened.error())));
        },
        [host](const std::string& text, const std::string& storePage) {
            if (auto* clipboard = QGuiApplication::clipboard())
                clipboard->setText(QString::fromStdString(sharedAppText(text, storePage)));
            toast(host, "settings.share.link_copied");
        },
        [host] { toast(host, "settings.language.follows_desktop"); },
    };
}

} // namespace tw
