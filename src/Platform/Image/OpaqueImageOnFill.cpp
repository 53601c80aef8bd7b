#include "Platform/Image/OpaqueImageOnFill.h"

#include "Platform/Image/PixelConversion.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

// Straight colour times alpha, with alpha then 1, is the colour composited
// over black. An alpha that is not a number draws nothing.
void flattenOverBlack(PixelBuffer& pixels) {
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4) {
        const float raw = pixels.rgba[i + 3];
        const float alpha = std::isnan(raw) ? 0.0f : std::clamp(raw, 0.0f, 1.0f);
        for (std::size_t c = 0; c < 3; ++c) pixels.rgba[i + c] *= alpha;
        pixels.rgba[i + 3] = 1.0f;
    }
}

} // namespace

PixelBuffer opaqueImageOnFill(const PixelBuffer& image) {
    PixelBuffer drawn = image;
    if (drawn.pixelCount() == 0 || drawn.rgba.size() != drawn.pixelCount() * 4) return drawn;
    flattenOverBlack(drawn);
    auto bytes = srgb8FromPixelBuffer(drawn, 4);
    if (!bytes) return drawn;
    auto back = pixelBufferFromSRGB8(*bytes, {drawn.width, drawn.height, 4, 0});
    return back ? std::move(*back) : drawn;
}

} // namespace tw
