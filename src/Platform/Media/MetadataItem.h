#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// One metadata entry of a movie or a track.
//  keySpace "mdta": QuickTime metadata, reverse-DNS keys ("com.apple.quicktime.software");
//  keySpace "udta": QuickTime user data and other plain keys ("©swr" appears as "encoder").
struct MetadataItem {
    std::string keySpace;
    std::string key;
    std::string value;
    // The container-neutral name when the key has one: "software", "title",
    // "creationDate", "make", "model", "location", "description".
    std::optional<std::string> commonKey;

    std::string identifier() const { return keySpace + "/" + key; }
    friend bool operator==(const MetadataItem&, const MetadataItem&) = default;
};

namespace MetadataKey {
inline constexpr std::string_view quickTimeSoftware = "com.apple.quicktime.software";
inline constexpr std::string_view quickTimeCreationDate = "com.apple.quicktime.creationdate";
inline constexpr std::string_view quickTimeMake = "com.apple.quicktime.make";
inline constexpr std::string_view quickTimeModel = "com.apple.quicktime.model";
} // namespace MetadataKey

} // namespace tw
