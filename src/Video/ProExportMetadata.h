#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/MetadataItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The movie items of an export: the source's items without its creation
// dates, then one creation date (moved later by the export's start, so it
// names the moment the first exported frame was filmed), then the software item.
std::vector<MetadataItem> proExportMetadataItems(const std::vector<MetadataItem>& source, const MediaTime& rangeStart);

// ISO 8601 internet date-times ("2024-05-01T10:00:00Z", "...+02:00", fractional
// seconds allowed) as seconds since 1970; none for anything else.
std::optional<double> parseInternetDateTime(std::string_view text);
// In the local time zone, with its offset: "2024-05-01T12:00:10+02:00".
std::string formatInternetDateTime(double secondsSince1970);

} // namespace tw
