#pragma once

#include "Platform/Image/ImageTypes.h"
#include "Rendering/Masks/MaskShape.h"

namespace tw {

// A shape mask's placement. Positions are normalised to the picture; `halfSize`
// is in units of the picture height along the shape's own axes; radians.
struct MaskGeometry {
    Float2 centre{0.5f, 0.5f};
    Float2 halfSize{0.2f, 0.15f};
    float rotation = 0.0f;
    MaskShape shape = MaskShape::rectangle;

    static MaskGeometry defaultGeometry(MaskShape shape);

    friend bool operator==(const MaskGeometry&, const MaskGeometry&) = default;
};

} // namespace tw
