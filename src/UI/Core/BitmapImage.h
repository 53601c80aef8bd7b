#pragma once

#include "Platform/Image/PixelBuffer.h"
#include "UI/Core/ImageOrientation.h"

#include <memory>

namespace tw {

struct PointSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const PointSize&, const PointSize&) = default;
};

// A decoded picture as screens hold it: pixels as stored (not yet turned
// upright), how many pixels make a point, and the orientation to show them in.
// Copies share the pixels.
struct BitmapImage {
    std::shared_ptr<const PixelBuffer> pixels; // float RGBA, extended linear sRGB, straight alpha
    double scale = 1.0;
    ImageOrientation orientation = ImageOrientation::up;
    bool hasAlpha = true; // false when the alpha channel is known to be 1 everywhere

    static BitmapImage make(PixelBuffer pixels, double scale = 1.0,
                            ImageOrientation orientation = ImageOrientation::up, bool hasAlpha = true) {
        return {std::make_shared<const PixelBuffer>(std::move(pixels)), scale, orientation, hasAlpha};
    }

    bool isNull() const { return pixels == nullptr; }
    int pixelWidth() const { return pixels ? pixels->width : 0; }
    int pixelHeight() const { return pixels ? pixels->height : 0; }
    // The upright size in points.
    PointSize size() const;
    // The same object: what "returns the image itself" means.
    bool isSameImage(const BitmapImage& other) const {
        return pixels == other.pixels && scale == other.scale && orientation == other.orientation;
    }
};

} // namespace tw
