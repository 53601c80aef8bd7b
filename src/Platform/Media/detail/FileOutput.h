#pragma once

#include "Platform/Foundation/FileWrites.h"
#include "Platform/Media/detail/FFmpeg.h"

#include <filesystem>

namespace tw::media_detail {

// A muxer's output file whose bytes go through the program's file writes, so
// a full disk or a refused write comes back as that errno (AVERROR(ENOSPC)).
// The file is made (or emptied) with the user's permissions.
int openFileOutput(AVFormatContext* output, const std::filesystem::path& file, const FileWrites& writes);
// Writes what is buffered and closes the file; the first error the output met
// since it opened (a failed write, the flush, the close), or 0.
int closeFileOutput(AVFormatContext* output);

} // namespace tw::media_detail
