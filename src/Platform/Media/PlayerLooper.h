#pragma once

#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/PlayerItem.h"

#include <memory>

namespace tw {

// Plays one item over and over on a player: each pass plays `range` (the
// whole item when invalid) and the next starts at the start of the range.
// Letting go of the looper, or disableLooping(), lets the current pass finish
// and stop.
class PlayerLooper {
public:
    PlayerLooper(std::shared_ptr<MediaPlayer> player, std::shared_ptr<PlayerItem> templateItem,
                 MediaTimeRange range = MediaTimeRange::invalid);
    ~PlayerLooper();
    PlayerLooper(const PlayerLooper&) = delete;
    PlayerLooper& operator=(const PlayerLooper&) = delete;

    void disableLooping();
    // Passes played to their end so far.
    int loopCount() const;

private:
    std::weak_ptr<MediaPlayer> player_;
};

} // namespace tw
