#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Media/AssetTrack.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/MetadataItem.h"
#include "Platform/Media/SampleCursor.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace tw {

// A media file and what it holds, read once when opened. Copies share the
// lazily built sample tables; an asset may be used from any thread.
class Asset {
public:
    static std::expected<Asset, MediaError> open(const std::filesystem::path& file);

    const std::filesystem::path& url() const;
    // The end of the longest track.
    const MediaTime& duration() const;
    const std::vector<AssetTrack>& tracks() const;
    std::vector<AssetTrack> tracks(MediaType type) const;
    const AssetTrack* track(int trackID) const;
    // Container-level items (movie metadata and user data).
    const std::vector<MetadataItem>& metadata() const;

    // A cursor at the sample that shows at `presentationTime` on the media
    // timeline (the first sample for earlier times, the last for later ones);
    // none for a track without samples or cursors. The first call per track
    // reads the track's packets once (no decoding).
    std::optional<SampleCursor> makeSampleCursor(int trackID, const MediaTime& presentationTime) const;

private:
    struct State;
    explicit Asset(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

} // namespace tw
