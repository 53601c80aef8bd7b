#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Adjustments/HalationParameters.h"

namespace tw {

// The highlight extract of a glow: kernel "halationExtractFragment" over the
// picture at (width, height), always RGBA 16-bit float. None without an input,
// for a size that is not positive or for parameters that are not finite.
Image extractHalation(const Image& image, const HalationParameters& parameters, int width, int height);

// The multi-scale glow behind halation and bloom, at `strength` 0...1:
//   extract at half size -> near = blur(sigmaA / 2) -> quarter -> eighth size ->
//   far = blur(sqrt(max(sigmaB^2 - sigmaA^2, 1)) / 8) -> composite [image, near, far]
// with sigmaA, sigmaB = blurSigmas * height; the near and far blurs and the two
// reductions are RGBA 16-bit float, the composite has the picture's size and the
// default format. Returns the image itself when any step yields nothing, when
// the picture is empty or when the strength or a parameter is not finite.
Image compositeHalation(const Image& image, const HalationParameters& parameters, float strength);

} // namespace tw
