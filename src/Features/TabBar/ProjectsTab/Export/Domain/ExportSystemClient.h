#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tw {

// The desktop services the export flow touches besides the engine: the
// clipboard for the tag caption, the app's settings for the photo-library
// permission, and keeping the screen awake while a video renders. Each may be
// called from any thread; a value that talks to the toolkit hops to its thread.
struct ExportSystemClient {
    std::function<void(const std::string&)> copyToPasteboard;
    std::function<void()> openAppSettings;
    std::function<void(bool disabled)> setIdleTimerDisabled;

    // Without the toolkit this layer can only accept and drop the requests; the
    // app replaces it with the desktop's clipboard, settings and screen saver inhibition.
    static ExportSystemClient unavailable();
};

// The `exportSystemClient` dependency. No test value: a test records what the flow asked.
struct ExportSystemClientKey {
    using Value = ExportSystemClient;
    static constexpr std::string_view name = "exportSystemClient";
    static Value liveValue() { return ExportSystemClient::unavailable(); }
};

} // namespace tw
