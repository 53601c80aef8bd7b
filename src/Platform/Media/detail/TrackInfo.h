#pragma once

#include "Platform/Media/AssetTrack.h"
#include "Platform/Media/detail/FFmpeg.h"
#include "Platform/Media/detail/MovieEditLists.h"

#include <vector>

namespace tw::media_detail {

// Movie files number their tracks; other containers get 1-based stream positions.
int trackIDOf(const AVFormatContext* context, int streamIndex);
int streamIndexOf(const AVFormatContext* context, int trackID);

MediaType mediaTypeOf(const AVStream* stream);
FormatDescription formatDescriptionOf(const AVFormatContext* context, const AVStream* stream);
std::vector<MetadataItem> metadataItemsOf(const AVDictionary* dictionary);
AssetTrack trackOf(const AVFormatContext* context, int streamIndex, const MovieEdits& edits);

} // namespace tw::media_detail
