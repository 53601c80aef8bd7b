/*
 * Renders the lazy image to pixels first and samples the histogram from those, so a failed render
 * returns before any sampling.
 */
#include "UI/Core/ImageHistogram.h"

#include "UI/Core/RenderedImage.h"

namespace tw {

std::optional<ColorHistogram> histogram(const Image& image, std::shared_ptr<RenderContext> context) {
    const auto rendered = makeBitmapImage(image, std::move(context));
    if (!rendered) return std::nullopt;
    return ColorHistogram::make(*rendered->pixels, histogramSampleDimension);
}

} // namespace tw
