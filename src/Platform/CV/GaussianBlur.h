#pragma once

#include "Platform/CV/FloatImageView.h"

namespace tw::cvops {

// Gaussian blur with standard deviation `sigma` (pixels) of `source`, written for
// `region` of an output the size of the source. Any region gives the same pixels
// as blurring the whole image at once, so callers may split the work in bands.
// A sigma at or below 0.01 copies the source.
void gaussianBlur(ConstFloatImageView source, OutputRegion region, float sigma, EdgeMode edges = EdgeMode::clamp);

} // namespace tw::cvops
