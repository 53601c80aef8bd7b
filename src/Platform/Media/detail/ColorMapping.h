#pragma once

#include "Platform/Media/ColorTagSet.h"
#include "Platform/Media/detail/FFmpeg.h"

#include <optional>
#include <string>

namespace tw::media_detail {

std::optional<std::string> primariesName(AVColorPrimaries value);
std::optional<std::string> transferName(AVColorTransferCharacteristic value);
std::optional<std::string> matrixName(AVColorSpace value);
std::optional<bool> fullRangeOf(AVColorRange value);

AVColorPrimaries primariesValue(const std::optional<std::string>& name);
AVColorTransferCharacteristic transferValue(const std::optional<std::string>& name);
AVColorSpace matrixValue(const std::optional<std::string>& name);
AVColorRange rangeValue(const std::optional<bool>& fullRange);

ColorTagSet colorTagsOf(AVColorPrimaries p, AVColorTransferCharacteristic t, AVColorSpace m, AVColorRange r);

// swscale's coefficient table for a Y'CbCr matrix; untagged pictures are read
// as BT.601 below 720 lines and BT.709 from there on, as players do.
int swsColorspace(const std::optional<std::string>& matrix, int height);

} // namespace tw::media_detail
