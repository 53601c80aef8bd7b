#pragma once

#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/PixelBuffer.h"

#include <cstdint>
#include <memory>

namespace tw::finishing {

// What "filmGrainFragment" needs for a frame, derived once when the node is
// built and carried in its payload: the constants read from the parameters and
// the plate's pixels. The kernel is a point kernel: each output pixel needs the
// same input pixel and the plate at a place its position fixes, which the
// payload lets it read directly (the plate stays the node's second input, so
// the graph shows it, but a point kernel's inputs only reach its own span).
struct FilmGrainPass {
    float scaleAx, scaleAy, scaleBx, scaleBy, shiftx, shifty, offsetx, offsety, flipx, flipy;
    float weightB, amplitude, textureMix, toe, shoulder, inverseNorm, coarse, chromaBase, chromaShadow;
    float layerNorm;
    bool usable = false; // every constant finite and the plate not empty
    std::shared_ptr<const PixelBuffer> plate;
    // Unique to each pass made: the AVX2 rows keep tables per thread that
    // belong to one pass, and an address may be reused by a later one.
    std::uint64_t serial = 0;

    // From the kernel parameters (see FilmGrainKernel.cpp) and the plate's pixels.
    static FilmGrainPass make(const KernelParams& params, std::shared_ptr<const PixelBuffer> plate);

    KernelInput plateView() const {
        return {plate->rgba.data(), plate->width, plate->height, static_cast<std::size_t>(plate->width) * 4};
    }
};

// `count` pixels of row y from column x of an output of `size`.
void filmGrainSpanPortable(const FilmGrainPass& pass, const float* in, float* out, int count, int x, int y,
                           ImageSize size);
// Only where finishingAvx2Available(); the same within float rounding.
void filmGrainSpanAvx2(const FilmGrainPass& pass, const float* in, float* out, int count, int x, int y,
                       ImageSize size);
// The same over channel blocks (ChannelBlocks.h), the same floats as filmGrainSpanAvx2.
void filmGrainBlocksAvx2(const FilmGrainPass& pass, const float* in, float* out, int count, int x, int y,
                         ImageSize size);

} // namespace tw::finishing
