#pragma once

#include "Platform/Media/PlayerItem.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tw {

// Puts compositions on player items in the order their renders were asked
// for. Renders run at once on their own threads and a superseded one still
// finishes its build: without the order it could install its older grade
// after the newer render had installed its own and redrawn the paused frame,
// leaving the player on the older picture.
//
// While the user holds compare, the item shows the clip as shot: renders that
// finish meanwhile are kept back, and the newest of them is what letting go
// puts back, so a render that was still building at the press neither covers
// the comparison nor is lost.
class CompositionInstallOrder {
public:
    static CompositionInstallOrder& shared();

    // A render's place in the order, taken when the render is asked for.
    std::uint64_t ticket();
    // Puts `composition` on the item unless a render with a later ticket has
    // installed on it already (while the item is held, keeps it for the
    // release instead); whether it was taken.
    bool install(const std::shared_ptr<PlayerItem>& item, std::uint64_t ticket, const VideoComposition& composition);
    // Keeps renders off the item until release().
    void hold(const std::shared_ptr<PlayerItem>& item);
    // Ends the hold; the newest composition kept back meanwhile, if any.
    std::optional<VideoComposition> release(const std::shared_ptr<PlayerItem>& item);

private:
    std::mutex mutex_;
    std::uint64_t issued_ = 0;
    struct Entry {
        std::weak_ptr<PlayerItem> item;
        std::uint64_t ticket = 0; // the last one taken for the item
        bool held = false;
        std::optional<VideoComposition> keptBack;
    };
    Entry& entryFor(const std::shared_ptr<PlayerItem>& item);

    // One entry per living item.
    std::vector<Entry> entries_;
};

} // namespace tw
