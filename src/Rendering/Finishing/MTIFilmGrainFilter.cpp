#include "Rendering/Finishing/MTIFilmGrainFilter.h"

#include "Platform/Image/Filters.h"
#include "Rendering/Finishing/AssetImages.h"
#include "Rendering/Finishing/FinishingKernels.h"
#include "Rendering/Finishing/GrainLayerParameters.h"

#include <cmath>

namespace tw {

std::optional<Image> MTIFilmGrainFilter::outputImage() const {
    if (!inputImage || inputImage->isNull()) return std::nullopt;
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

    const GrainLayerParameters p =
        grainLayerParameters(seed, amount, size, color, input.width(), input.height(), recipe);
    finishing::registerFilmGrainKernel();
    Image output = applyKernel(finishing::kFilmGrainKernel, {input, *plate}, p.kernelParams(), input.size());
    if (output.isNull()) return input;
    return output;
}

} // namespace tw
