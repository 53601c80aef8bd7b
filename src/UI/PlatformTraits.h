#pragma once

namespace tw {

// What the kit's widgets would otherwise ask of the system version and the
// device: one value, handed to each widget, so a test shows every look by
// passing another value instead of running on another system.
struct PlatformTraits {
    // The newer controls look: glass capsules, plain symbol icons without the
    // filled circle behind them, the prominent glass export button.
    bool glassControls = true;
    // The tab bar controller hides its bar itself; otherwise the bar is moved
    // off the bottom of the window by hand.
    bool tabBarHidesItself = true;
    // Editors keep undo, redo, save-preset and export in a bottom bar, and the
    // navigation title sits 24 points below the top of the window.
    bool edgeToolbarLayout = true;
    // A resizable window of a large screen (the tablet idiom) rather than a phone.
    bool isTablet = true;

    // The desktop's: the newer look with the bottom editor bar, in a resizable window.
    static PlatformTraits desktop() { return {}; }
    // The older look in a phone-sized window, for tests of the other branches.
    static PlatformTraits classicPhone() { return {false, false, false, false}; }
};

} // namespace tw
