#pragma once

#include <string_view>

namespace tw {

// Posted on the default centre, on the main thread, each time the application
// becomes the active one (one of its windows gets the focus).
inline constexpr std::string_view applicationDidBecomeActiveNotification = "applicationDidBecomeActive";

// Starts posting applicationDidBecomeActiveNotification; later calls do
// nothing. False while there is no GUI application to watch (then a later call
// may succeed).
bool observeApplicationActivation();

} // namespace tw
