#pragma once

#include "Platform/Image/Image.h"

namespace tw {

// The same node declaring another output format (a filter's outputPixelFormat
// set after it was built); the node's inputs and parameters are shared. Sources
// and null images come back unchanged, as does a node already in that format.
Image withOutputFormat(const Image& image, PixelFormat format);

} // namespace tw
