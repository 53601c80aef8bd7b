#pragma once

#include <QColor>
#include <QImage>

namespace tw::test {

// How many pixels of `image` are lighter than `threshold` (grey level, 0 to
// 255): enough to tell that white marks such as a symbol were drawn.
inline int lightPixels(const QImage& image, int threshold = 200) {
    int light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) light += qGray(image.pixel(x, y)) > threshold;
    return light;
}

} // namespace tw::test
