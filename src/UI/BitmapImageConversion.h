#pragma once

#include "UI/Core/BitmapImage.h"

#include <QImage>

namespace tw {

// The picture as shown (orientation applied) in 8-bit sRGB, with its scale as
// the device pixel ratio. A null image for a null picture.
QImage qImage(const BitmapImage& image);

// A Qt image as a picture: upright, scale from its device pixel ratio.
BitmapImage bitmapImage(const QImage& image);

} // namespace tw
