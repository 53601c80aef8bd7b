#pragma once

#include "Platform/Image/ImageTypes.h"

#include <vector>

namespace tw {

// One painted stroke. Points are stored as (x * aspect, y), aspect being the
// picture's width over height when painted, so both coordinates are in units of
// the picture height and a round brush stays round. `width` is the diameter in
// picture heights.
struct BrushStroke {
    std::vector<Float2> points;
    float width = 0.0f;
    bool isEraser = false;

    friend bool operator==(const BrushStroke&, const BrushStroke&) = default;
};

} // namespace tw
