#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tw {

// The desktop services the settings feature asks for besides opening links:
// the review prompt, sharing the app, and the app's own page of system
// settings. Called on the main thread.
struct SettingsClient {
    std::function<void()> requestReview;
    // The items to share: a text and the store page's address.
    std::function<void(const std::string& text, const std::string& storePage)> shareApp;
    std::function<void()> openAppSettings;
    // A row whose address this copy of the program does not have (`what`
    // names it: "privacy policy", "support mailbox"). A click that did nothing
    // visible would look like a fault, so the user is told.
    std::function<void(const std::string& what)> reportAddressNotSet;

    // Without the toolkit this layer can only log the requests; the program
    // installs the desktop's (View/DesktopSettingsClient.h) into its root
    // store (App/DI/LiveDependencies.h).
    static SettingsClient unavailable();
};

// The `settingsClient` dependency. No test value: a test records what the feature asked.
struct SettingsClientKey {
    using Value = SettingsClient;
    static constexpr std::string_view name = "settingsClient";
    static Value liveValue() { return SettingsClient::unavailable(); }
};

} // namespace tw
