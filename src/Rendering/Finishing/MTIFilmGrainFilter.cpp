/*
 * Adds film grain by building a kernel node over the picture and a grain plate. The short overload
 * fetches the shared plate and passes it to the full one, which checks the inputs, derives the
 * layer parameters and prepares the pass the node carries as its payload.
 */
#include "Rendering/Finishing/MTIFilmGrainFilter.h"

#include "Platform/Image/NodeBuilder.h"
#include "Rendering/Finishing/AssetImages.h"
#include "Rendering/Finishing/FilmGrainPass.h"
#include "Rendering/Finishing/FinishingKernels.h"
#include "Rendering/Finishing/GrainLayerParameters.h"

#include <cmath>
#include <memory>

namespace tw {

std::optional<Image> MTIFilmGrainFilter::outputImage() const {
    if (!inputImage || inputImage->isNull()) return std::nullopt;
    // Tested before the plate is requested, so switched-off grain never fetches it. The negated
    // form also catches NaN.
    if (!(amount > 0.01f)) return inputImage;
    return outputImage(grainPlate());
}

std::optional<Image> MTIFilmGrainFilter::outputImage(const std::optional<Image>& plate,
                                                     const FilmGrainRecipe& recipe) const {
    if (!inputImage || inputImage->isNull()) return std::nullopt;
    const Image& input = *inputImage;
    if (!(amount > 0.01f)) return input;
    if (!std::isfinite(amount) || !std::isfinite(size) || !std::isfinite(color)) return input;
    if (input.size().isEmpty() || !plate || plate->isNull() || plate->size().isEmpty()) return input;

    // The picture's own width and height go in, so the parameters belong to this image size and
    // must be derived again for another.
    const GrainLayerParameters p =
        grainLayerParameters(seed, amount, size, color, input.width(), input.height(), recipe);
    // The kernel reads the plate's pixels directly, so the plate must be a source image.
    const std::shared_ptr<const PixelBuffer>& platePixels = plate->node().pixels;
    if (plate->node().kind != NodeKind::source || !platePixels) return input;
    finishing::registerFilmGrainKernel();
    KernelParams params = p.kernelParams();
    // Must come before the node is built, because the next statement moves `params` away.
    auto pass = std::make_shared<const finishing::FilmGrainPass>(finishing::FilmGrainPass::make(params, platePixels));
    Image output = makeImage({.kind = NodeKind::kernel, .name = finishing::kFilmGrainKernel, .params = std::move(params),
                              .inputs = {input, *plate}, .size = input.size(), .payload = std::move(pass)});
    if (output.isNull()) return input;
    return output;
}

} // namespace tw
