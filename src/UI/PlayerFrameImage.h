#pragma once

#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/PlayerItemVideoOutput.h"

#include <QImage>

#include <memory>
#include <optional>

namespace tw {

// A BGRA player frame as an image; a null image for any other format.
QImage frameImage(const MediaPixelBuffer& pixels);
// The same over the frame's own bytes, which the image keeps alive: a display
// tick shows the decoded frame without copying it.
QImage frameImage(std::shared_ptr<const MediaPixelBuffer> pixels);

// What one display tick of a view standing in for a player layer takes: the
// frame the output shows at the player's time now, when it is not the one
// taken last; none while nothing new shows (or the item is in no player).
std::optional<QImage> takeNewFrame(PlayerItemVideoOutput& output);

} // namespace tw
