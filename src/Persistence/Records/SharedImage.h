#pragma once

#include "Platform/Image/PixelBuffer.h"

#include <memory>

namespace tw {

// A still that records hold: immutable pixels shared by every copy of the
// record. Records compare stills by object, never by pixels, so a freshly
// rendered preview makes a record differ even when it looks the same. A
// screen's BitmapImage wraps the same pointer, keeping that identity.
using SharedImage = std::shared_ptr<const PixelBuffer>;

} // namespace tw
