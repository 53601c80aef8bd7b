#pragma once

#include <vector>

namespace tw::assetgen {

// Separable Gaussian of standard deviation `sigma` (pixels) over a single-channel
// image, wrapping around both edges (the image is a torus). sigma <= 0 does nothing.
void wrappedGaussianBlur(std::vector<float>& values, int width, int height, double sigma);

} // namespace tw::assetgen
