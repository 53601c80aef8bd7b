#pragma once

#include "Platform/Media/MediaPixelBuffer.h"
#include "Platform/Media/PlayerItemVideoOutput.h"

#include <QImage>

#include <optional>

namespace tw {

// A BGRA player frame as an image; a null image for any other format.
QImage frameImage(const MediaPixelBuffer& pixels);

// What one display tick of a view standing in for a player layer takes: the
// frame the output shows at the player's time now, when it is not the one
// taken last; none while nothing new shows (or the item is in no player).
std::optional<QImage> takeNewFrame(PlayerItemVideoOutput& output);

} // namespace tw
