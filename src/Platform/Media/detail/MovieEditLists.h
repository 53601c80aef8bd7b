#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tw::media_detail {

struct EditListEntry {
    std::int64_t segmentDuration = 0;  // movie timescale
    std::int64_t mediaTime = 0;        // media timescale; -1 for an empty edit
    std::int32_t mediaRate = 0x10000;  // 16.16
};

struct TrackEdits {
    std::int32_t mediaTimescale = 0;
    std::vector<EditListEntry> entries;
    // The 'logs' box of a video track's first sample entry: the log curve the
    // camera recorded ("com.apple.rec2020.apple-log"). FFmpeg skips it.
    std::optional<std::string> logTransferFunction;
};

struct MovieEdits {
    std::int32_t movieTimescale = 0;
    std::map<int, TrackEdits> tracks;  // by track ID; tracks without 'elst' have no entries
};

// Reads the edit lists of a QuickTime / ISO base media file from its 'moov'
// box. FFmpeg applies edit lists but does not expose them. Returns an empty
// result for other files or damaged boxes.
MovieEdits readMovieEdits(const std::filesystem::path& file);
MovieEdits parseMovieBox(const std::uint8_t* data, std::size_t size);

} // namespace tw::media_detail
