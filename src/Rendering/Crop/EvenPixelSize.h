#pragma once

#include "Rendering/Crop/Rect2D.h"

namespace tw {

// The pixel size of an output: each side rounded (halves away from zero), then
// lowered to an even number, at least 2, since the video encoders need even
// sides. A side that is not finite or not positive gives 2; a huge one is held
// at the largest even side an image may have.
Size2D evenPixelSize(double width, double height);

} // namespace tw
