#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Finishing/FilmGrainRecipe.h"

#include <cstdint>
#include <optional>

namespace tw {

// The Grain tool: scanned-film grain from the plate "GrainPlate16mm", sampled at
// two scales with a per-seed offset and mirror, shaped by tone and colour, in one
// pass of the kernel "filmGrainFragment" over [input, plate].
class MTIFilmGrainFilter {
public:
    std::optional<Image> inputImage;
    float amount = 0;        // the Grain slider, 0...100
    float size = 0;          // 0.1...1 changes the grain
    float color = 0;         // 0...1
    std::uint32_t seed = 0;

    // Absent without an input; the input itself when the amount is at most 0.01,
    // a parameter is not finite, the image is empty or the plate cannot be loaded.
    std::optional<Image> outputImage() const;
    // The same with a given plate (the shared plate is the default). The plate
    // must be a source image (pixels in memory); any other leaves the input.
    std::optional<Image> outputImage(const std::optional<Image>& plate,
                                     const FilmGrainRecipe& recipe = FilmGrainRecipe::standard()) const;
};

} // namespace tw
