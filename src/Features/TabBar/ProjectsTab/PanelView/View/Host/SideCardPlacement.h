#pragma once

#include <optional>

namespace tw {

// Where a side card sits in its container, in the container's points. Given
// a frame, the card covers exactly it. Otherwise it keeps 12 points to the
// left and above the keyboard (or the bottom edge), ends at the right safe
// edge and is half the container high, but never closer than 12 points to
// the top safe edge: it gives up height when the keyboard needs the room.
struct SideCardPlacement {
    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    static constexpr double margin = 12;
    static constexpr double cornerRadius = 28;

    double containerWidth = 0;
    double containerHeight = 0;
    double topSafeInset = 0;
    double rightSafeInset = 0;
    // The keyboard's top edge; the container's bottom when none is shown.
    std::optional<double> keyboardTop;

    Rect frame(const std::optional<Rect>& toolsCardFrame) const;
    // How far below its place the card starts and ends its slide: its top
    // edge meets the container's bottom.
    double offscreenOffset(const Rect& frame) const { return containerHeight - frame.y; }
};

} // namespace tw
