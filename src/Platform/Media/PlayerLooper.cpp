/*
 * Starts the loop on the player at construction and stops it at destruction, holding the player
 * only weakly: once it is gone, disabling does nothing and the count is 0.
 */
#include "Platform/Media/PlayerLooper.h"

namespace tw {

PlayerLooper::PlayerLooper(std::shared_ptr<MediaPlayer> player, std::shared_ptr<PlayerItem> templateItem,
                           MediaTimeRange range)
    : player_(player) {
    if (player) player->loop(std::move(templateItem), range);
}

PlayerLooper::~PlayerLooper() { disableLooping(); }

void PlayerLooper::disableLooping() {
    if (auto player = player_.lock()) player->disableLooping();
}

int PlayerLooper::loopCount() const {
    auto player = player_.lock();
    return player ? player->loopCount() : 0;
}

} // namespace tw
