/*
 * Composes a support mail as a mailto link and hands it to the desktop. Opening gathers the
 * diagnostics, fills the footer with them, appends it to the message and encodes the result as a
 * link. An empty link text is the signal between these steps that none could be formed.
 */
#include "UI/Core/FeedbackEmail.h"

#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Desktop/DeviceInfo.h"
#include "Platform/Desktop/MailtoURL.h"
#include "Platform/Desktop/URLOpener.h"
#include "Platform/Services/Logger.h"
#include "UI/Core/AppInfo.h"

#include <array>

namespace tw {

// One pass from left to right, so a "%@" inside an inserted argument is not expanded again. A lone
// "%", even at the very end, is copied as it is.
std::string formatPlaceholders(std::string_view format, std::span<const std::string> arguments) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '@') {
            if (next < arguments.size()) out += arguments[next];
            ++next;
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

FeedbackEmail::Diagnostics FeedbackEmail::currentDiagnostics() {
    return {appVersion(), operatingSystemVersion(), hardwareModelIdentifier()};
}

std::string FeedbackEmail::body(const Diagnostics& diagnostics) const {
    // The order must match the footer's placeholders, which carry no names.
    const std::array<std::string, 4> arguments{diagnostics.appVersion, diagnostics.systemVersion,
                                               diagnostics.hardwareModel, userIdKey};
    // Only the footer is treated as a format; a "%" in the user's message stays as typed.
    return message + formatPlaceholders(emailForm, arguments);
}

std::string FeedbackEmail::url(const Diagnostics& diagnostics) const {
    const std::array<URLQueryItem, 2> items{URLQueryItem{"subject", subject}, URLQueryItem{"body", body(diagnostics)}};
    return mailtoURL(address, items).value_or(std::string());
}

void FeedbackEmail::open(const std::function<void(bool)>& completion) const {
    const std::string link = url(currentDiagnostics());
    if (link.empty()) {
        Logger::shared().error("Failed to create mailto URL");
        return;
    }
    // The flag tells whether the opener accepted the link, not whether a mail was sent.
    const bool opened = dependency<URLOpenerKey>()->open(link).has_value();
    if (opened) Logger::shared().info("Email client opened successfully");
    else Logger::shared().error("Failed to open email client");
    if (completion) completion(opened);
}

} // namespace tw
