/*
 * Builds 8-bit previews of shape masks on the CPU and inverts grey masks. The shape preview
 * samples ShapeCoverage at pixel centres, as the shape kernel does, so the two agree on where the
 * edge lies.
 */
#include "Rendering/Masks/MaskPreviewImages.h"

#include "Rendering/Masks/ShapeCoverage.h"

#include <cmath>

namespace tw {

std::optional<GreyImage> shapeMaskPreviewImage(MaskShape shape, bool invert, int width, int height, Float2 centre,
                                               Float2 halfSize, float rotation, float feather, float aspect) {
    if (width < 1 || height < 1) return std::nullopt;
    const ShapeCoverage coverage(shape, centre[0], centre[1], halfSize[0], halfSize[1], rotation, feather, aspect,
                                 invert);
    GreyImage image(width, height);
    for (int j = 0; j < height; ++j) {
        const float v = (static_cast<float>(j) + 0.5f) / static_cast<float>(height);
        for (int i = 0; i < width; ++i) {
            const float k = coverage.at((static_cast<float>(i) + 0.5f) / static_cast<float>(width), v);
            // Capping at 1 before scaling keeps the result within a byte; k = 0.5 gives
            // floor(128.0) = 128.
            image.at(i, j) = k <= 0.0f ? 0 : static_cast<std::uint8_t>(std::floor(std::min(k, 1.0f) * 255.0f + 0.5f));
        }
    }
    return image;
}

std::optional<GreyImage> invertedMaskImage(const GreyImage& image) {
    // A pixel buffer that doesn't match the stated size is refused as well.
    if (image.width < 1 || image.height < 1 || image.pixels.size() != static_cast<std::size_t>(image.width) *
                                                                          static_cast<std::size_t>(image.height))
        return std::nullopt;
    GreyImage inverted = image;
    // Inverting twice restores the original values exactly.
    for (auto& v : inverted.pixels) v = static_cast<std::uint8_t>(255 - v);
    return inverted;
}

} // namespace tw
