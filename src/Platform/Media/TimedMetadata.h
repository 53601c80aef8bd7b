#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw {

// One value of a timed-metadata sample, named like a movie's own metadata
// items ("mdta/com.apple.quicktime.camera.focal_length.35mm_equivalent").
struct TimedMetadataItem {
    std::string identifier;
    std::optional<double> numberValue;  // for the well-known numeric types
    std::optional<std::string> stringValue; // for UTF-8 and UTF-16 text
    friend bool operator==(const TimedMetadataItem&, const TimedMetadataItem&) = default;
};

// The key table of a QuickTime timed-metadata track ('mebx' sample entry) and
// the decoding of its samples. FFmpeg passes such tracks through as opaque
// data, so the boxes are read here, bounds-checked: damaged or unknown parts
// are skipped, never read past.
class TimedMetadataKeyTable {
public:
    struct Key {
        std::string keySpace;  // the key namespace, e.g. "mdta"
        std::string key;       // e.g. "com.apple.quicktime.camera.lens_model"
        std::optional<std::uint32_t> wellKnownType; // from 'dtyp' in the well-known namespace
        std::string identifier() const { return keySpace + "/" + key; }
    };

    // From the body of a 'mebx' sample entry (the bytes after its size and
    // type). None when it holds no 'keys' box.
    static std::optional<TimedMetadataKeyTable> parse(std::span<const std::uint8_t> sampleEntry);
    // The first sample entry of `trackID`'s 'stsd' in a movie file, as `parse` takes it.
    static std::optional<std::vector<std::uint8_t>> sampleEntry(const std::filesystem::path& movie, int trackID);

    const std::map<std::uint32_t, Key>& keys() const { return keys_; }
    // The items of one sample, in sample order; boxes with unknown local key ids are skipped.
    std::vector<TimedMetadataItem> items(std::span<const std::uint8_t> sample) const;

private:
    std::map<std::uint32_t, Key> keys_;
};

} // namespace tw
