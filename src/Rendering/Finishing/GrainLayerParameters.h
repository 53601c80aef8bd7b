#pragma once

#include "Platform/Image/ImageTypes.h"
#include "Rendering/Finishing/FilmGrainRecipe.h"

#include <cstdint>

namespace tw {

// The per-frame parameters of the grain kernel, computed in double precision and
// passed as floats.
struct GrainLayerParameters {
    Float2 layerAUVScale{};  // plate repeats across the image, fine layer
    Float2 layerBUVScale{};  // the same for the coarse layer
    Float2 layerShift{};     // extra plate offset of the coarse layer
    Float2 plateOffset{};    // per-seed placement, whole plate pixels over the plate size
    Float2 plateFlip{};      // per-seed mirror, +1 or -1 per axis
    float layerBWeight = 0;  // share of the coarse layer
    float amplitude = 0;     // grain strength in sRGB-encoded units per unit of plate signal
    float textureMix = 0;
    Float4 toneParams{};     // toe, shoulder, inverse norm, coarse
    Float2 chromaParams{};   // colour grain: base, extra in the shadows

    KernelParams kernelParams() const;
};

// `seed` places the plate; `amount` is the slider (0...100); `size` 0.1...1
// scales the grain; `color` 0...1 the colour grain; width and height are the
// output's. Every input is expected finite (the filter checks).
GrainLayerParameters grainLayerParameters(std::uint32_t seed, float amount, float size, float color, int width,
                                          int height, const FilmGrainRecipe& recipe);

// The gain of the grain at an output height: interpolated in log2(height / 1080)
// between the recipe's breakpoints, held at the ends.
double grainResolutionGain(int height, const FilmGrainRecipe& recipe);

// The standard SplitMix64 generator (Steele, Lea and Flood 2014).
class SplitMix64 {
public:
    static constexpr std::uint64_t kIncrement = 0x9E3779B97F4A7C15ull;
    explicit SplitMix64(std::uint64_t state) : state_(state) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += kIncrement);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

} // namespace tw
