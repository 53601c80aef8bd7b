#pragma once

#include "Platform/Foundation/MediaTime.h"
#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Media/Asset.h"
#include "Platform/Media/MediaError.h"
#include "Platform/Media/PlayerItemVideoOutput.h"
#include "Platform/Media/VideoComposition.h"

#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tw {

namespace media_detail {
struct PlaybackShared;
}

enum class PlayerItemStatus { unknown, readyToPlay, failed };

// One asset as a player plays it, with the outputs that receive its frames.
// An item plays in one player at a time.
class PlayerItem {
public:
    explicit PlayerItem(Asset asset);
    static std::expected<std::shared_ptr<PlayerItem>, MediaError> make(const std::filesystem::path& file);
    ~PlayerItem();

    const Asset& asset() const { return asset_; }
    MediaTime duration() const { return asset_.duration(); }

    // Ready once a player has made it current; failed when its video cannot be decoded.
    PlayerItemStatus status() const;
    std::optional<MediaError> error() const;

    // Frames decoded after this are drawn through the composition, at its
    // render size, then brought to the outputs' format. Fails, leaving the
    // item as it was, for a composition without render size or video track.
    std::expected<void, MediaError> setVideoComposition(VideoComposition composition);
    void removeVideoComposition();
    std::optional<VideoComposition> videoComposition() const;

    void add(std::shared_ptr<PlayerItemVideoOutput> output);
    std::vector<std::shared_ptr<PlayerItemVideoOutput>> outputs() const;

    // Playback ends here instead of at the end of the asset; invalid for the end.
    void setForwardPlaybackEndTime(const MediaTime& time);
    MediaTime forwardPlaybackEndTime() const;
    // [0, duration), or up to the forward end time.
    MediaTimeRange playableRange() const;

private:
    friend class MediaPlayer;
    void setStatus(PlayerItemStatus status, std::optional<MediaError> error = {});

    Asset asset_;
    std::shared_ptr<media_detail::PlaybackShared> shared_;
    mutable std::mutex mutex_;
    PlayerItemStatus status_ = PlayerItemStatus::unknown;
    std::optional<MediaError> error_;
    std::vector<std::shared_ptr<PlayerItemVideoOutput>> outputs_;
    MediaTime forwardEnd_ = MediaTime::invalid;
};

} // namespace tw
