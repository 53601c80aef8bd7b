/*
 * Lends planes through shared pointers whose deleter puts them back on a spare list instead of
 * freeing them. The deleter holds the list's state, which keeps it alive after the pool is gone.
 */
#include "Stabilization/PlanePool.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tw {

struct PlanePool::State {
    mutable std::mutex lock;
    std::vector<std::unique_ptr<Plane>> spares;
};

PlanePool::PlanePool() : state_(std::make_shared<State>()) {}

std::shared_ptr<Plane> PlanePool::take(std::int64_t w, std::int64_t h) {
    std::unique_ptr<Plane> plane;
    {
        std::lock_guard guard(state_->lock);
        // The plane let go of last is the likeliest to be still in the cache.
        auto& spares = state_->spares;
        const auto it = std::find_if(spares.rbegin(), spares.rend(), [&](const auto& p) { return p->w == w && p->h == h; });
        if (it != spares.rend()) {
            plane = std::move(*it);
            // A reverse iterator's base is one element further on, so stepping first makes erase
            // hit the slot just emptied.
            spares.erase(std::next(it).base());
        }
    }
    // Allocating after the lock is released keeps other threads from waiting on it.
    if (!plane) plane = std::make_unique<Plane>(w, h);
    return {plane.release(), [state = state_](Plane* p) {
                // Declared before the guard, so a plane that finds the list full is freed after
                // the unlock.
                std::unique_ptr<Plane> back(p);
                std::lock_guard guard(state->lock);
                if (state->spares.size() < kSpares) state->spares.push_back(std::move(back));
            }};
}

std::size_t PlanePool::spareCount() const {
    std::lock_guard guard(state_->lock);
    return state_->spares.size();
}

} // namespace tw
