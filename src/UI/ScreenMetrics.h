#pragma once

namespace tw {

// The primary screen's height in logical pixels, read once; 0 without a screen.
// Needs the application object.
double mainScreenHeight();

} // namespace tw
