#pragma once

#include "Platform/Image/Image.h"
#include "Platform/Image/RenderContext.h"
#include "UI/Core/BitmapImage.h"

#include <QImage>

#include <memory>

namespace tw {

// The picture as shown (orientation applied) in 8-bit sRGB, with its scale as
// the device pixel ratio. A null image for a null picture.
QImage qImage(const BitmapImage& image);

// A lazy image rendered for the screen with `context` (the grade renderer's
// shared one when none is given): the 8-bit sRGB image qImage gives for
// makeBitmapImage's picture. Its pixels are rendered into halves when they are
// halves (a float frame's half of the bytes written and read back), else into
// floats. A null image for an image that cannot be rendered.
QImage renderedQImage(const Image& image, std::shared_ptr<RenderContext> context = nullptr);

// A Qt image as a picture: upright, scale from its device pixel ratio.
BitmapImage bitmapImage(const QImage& image);

} // namespace tw
