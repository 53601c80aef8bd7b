#pragma once

namespace tw {

// A frame size in pixels. Sizes are doubles because the fitting rules scale
// them and round only at the end.
struct VideoSize {
    double width = 0;
    double height = 0;

    double area() const { return width * height; }
    double longSide() const { return width >= height ? width : height; }
    // Both sides greater than 0 (NaN is not).
    bool isUsable() const { return width > 0 && height > 0; }

    friend bool operator==(const VideoSize&, const VideoSize&) = default;
};

} // namespace tw
