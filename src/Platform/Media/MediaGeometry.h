#pragma once

namespace tw {

struct MediaPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const MediaPoint&, const MediaPoint&) = default;
};

struct MediaSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const MediaSize&, const MediaSize&) = default;
};

} // namespace tw
