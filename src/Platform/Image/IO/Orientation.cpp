#include "Platform/Image/IO/Orientation.h"

#include <algorithm>

namespace tw {

namespace {

struct SourcePoint {
    int x;
    int y;
};

// Where upright pixel (x, y) is found in the stored image of size w × h.
// EXIF names each orientation by where the stored row 0 and column 0 end up.
SourcePoint sourceFor(int orientation, int x, int y, int w, int h)
{
    switch (orientation) {
    case 2: return {w - 1 - x, y};         // row 0 top, column 0 right
    case 3: return {w - 1 - x, h - 1 - y}; // row 0 bottom, column 0 right
    case 4: return {x, h - 1 - y};         // row 0 bottom, column 0 left
    case 5: return {y, x};                 // row 0 left, column 0 top
    case 6: return {y, h - 1 - x};         // row 0 right, column 0 top
    case 7: return {w - 1 - y, h - 1 - x}; // row 0 right, column 0 bottom
    case 8: return {w - 1 - y, x};         // row 0 left, column 0 bottom
    default: return {x, y};
    }
}

} // namespace

PixelBuffer applyExifOrientation(const PixelBuffer& stored, int orientation)
{
    if (orientation < 2 || orientation > 8)
        return stored;
    const bool swapsSides = orientation >= 5;
    PixelBuffer upright(swapsSides ? stored.height : stored.width, swapsSides ? stored.width : stored.height);
    for (int y = 0; y < upright.height; ++y) {
        for (int x = 0; x < upright.width; ++x) {
            const SourcePoint s = sourceFor(orientation, x, y, stored.width, stored.height);
            const float* from = stored.pixel(s.x, s.y);
            std::copy(from, from + 4, upright.pixel(x, y));
        }
    }
    return upright;
}

} // namespace tw
