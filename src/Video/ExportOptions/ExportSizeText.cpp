/*
 * Turns a byte count into text, choosing the unit after truncation: 999,999,999 bytes give "999
 * MB", 1,000,000,000 give "1.0 GB".
 */
#include "Video/ExportOptions/ExportSizeText.h"

#include <cstdio>

namespace tw {

std::string exportSizeText(std::int64_t bytes) {
    if (bytes < 0) bytes = 0;
    const std::int64_t megabytes = bytes / 1'000'000;
    if (megabytes < 1000) return std::to_string(megabytes) + " MB";
    char text[64];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

} // namespace tw
