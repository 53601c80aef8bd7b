#pragma once

#include <string_view>

namespace tw {

enum class MediaType { video, audio, timecode, metadata, subtitle, other };

// The four-character media type of a movie track: "vide", "soun", "tmcd", "meta", "sbtl", "????".
constexpr std::string_view mediaTypeCode(MediaType type) {
    switch (type) {
    case MediaType::video: return "vide";
    case MediaType::audio: return "soun";
    case MediaType::timecode: return "tmcd";
    case MediaType::metadata: return "meta";
    case MediaType::subtitle: return "sbtl";
    case MediaType::other: break;
    }
    return "????";
}

} // namespace tw
