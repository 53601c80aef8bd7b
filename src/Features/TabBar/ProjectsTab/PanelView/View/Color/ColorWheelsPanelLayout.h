#pragma once

namespace tw {

// Where the colour-wheels panel puts its views, in the panel's points. Two
// arrangements of the same views: the side layout (captions beside the wheel
// and beside the luminance slider) and the card layout for narrow windows (the
// luminance caption under the slider, the other captions closer to the wheel).
// The block of tabs, gap and wheel (card: and luminance caption) is centred
// vertically; the wheel keeps 140 points when there is room and shrinks with
// the panel's height, never below 96.
struct ColorWheelsPanelLayout {
    struct Frame {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        double centerX() const { return x + width / 2; }
        double centerY() const { return y + height / 2; }
        double right() const { return x + width; }
        double bottom() const { return y + height; }
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    struct Input {
        double width = 0;
        double height = 0;
        double tabsWidth = 0;      // the band tabs' natural width
        double captionHeight = 0;  // one caption column's natural height
        bool card = false;
    };

    static constexpr double verticalMargin = 8;
    static constexpr double tabsHeight = 34;
    static constexpr double tabsToWheel = 6;
    static constexpr double preferredWheel = 140;
    static constexpr double minimumWheel = 96;
    static constexpr double hostWidth = 44;
    static constexpr double hostInset = 12;       // the slider column is this much shorter than the wheel
    static constexpr double hostToWheel = 34;     // from the column's centre to the wheel's leading edge
    static constexpr double cardWheelShift = -8;
    static constexpr double captionOffset = 22;   // hue above, strength below the wheel's centre
    static constexpr double captionWidth = 64;

    Frame tabs;
    Frame wheel;
    Frame luminanceHost;
    Frame luminanceCaption;
    Frame hueCaption;
    Frame strengthCaption;

    static ColorWheelsPanelLayout make(const Input& input);

    // Card layout exactly when a regular-regular tablet window gives the panel
    // a width above 0 and below 500 points; elsewhere only beside a vertical
    // system bar.
    static bool wantsCardLayout(bool regularTablet, double panelWidth, bool hasVerticalBarEdge);
};

} // namespace tw
