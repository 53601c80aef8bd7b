#pragma once

#include "Platform/Image/HalfPixelBuffer.h"
#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/RowSource.h"

#include <cstdint>

namespace tw {

// Source pixels kept as IEEE halves, 8 bytes a pixel against float's 16: a
// 24 MP photo holds 192 MB instead of 384. A render's first pass turns the rows
// it reads back into floats a few at a time, in cache, so the pass reads half
// the bytes it would from float pixels. Rounding the source to halves is what
// the first node's half-float output does anyway; a render of these rows gives
// the pixels a float source of the same halves gives, bit for bit.
class HalfPixelRows final : public RowSource {
public:
    // `pixels` rounded to the nearest halves, band by band over the render pool.
    explicit HalfPixelRows(const PixelBuffer& pixels);

    ImageSize size() const override { return {halves_.width, halves_.height}; }
    void readRows(int firstRow, int endRow, const MutableFloatRows& into) const override;
    const std::uint16_t* halfPixels() const override { return halves_.rgba.data(); }

private:
    HalfPixelBuffer halves_;
};

} // namespace tw
