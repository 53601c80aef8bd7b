#pragma once

#include "Platform/Media/PlayerItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tw {

// Puts compositions on player items in the order their renders were asked
// for. Renders run at once on their own threads and a superseded one still
// finishes its build: without the order it could install its older grade
// after the newer render had installed its own and redrawn the paused frame,
// leaving the player on the older picture.
class CompositionInstallOrder {
public:
    static CompositionInstallOrder& shared();

    // A render's place in the order, taken when the render is asked for.
    std::uint64_t ticket();
    // Runs `install` unless a render with a later ticket has installed on the
    // item already; whether it ran and succeeded.
    bool install(const std::shared_ptr<PlayerItem>& item, std::uint64_t ticket, const std::function<bool()>& install);

private:
    std::mutex mutex_;
    std::uint64_t issued_ = 0;
    // The ticket last installed on each living item.
    std::vector<std::pair<std::weak_ptr<PlayerItem>, std::uint64_t>> installed_;
};

} // namespace tw
