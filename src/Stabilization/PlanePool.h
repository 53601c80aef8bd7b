#pragma once

#include "Stabilization/Plane.h"

#include <cstdint>
#include <memory>

namespace tw {

// Planes handed back for the next frame's pyramid once nobody holds them. An
// analysis builds a pyramid a frame on its vision threads and lets it go on
// the driver thread some frames later; fresh planes each time were megabytes
// of new pages per frame, faulted in and zero-filled, on whichever arena the
// vision thread had. Safe from any thread; planes may outlive the pool.
class PlanePool {
public:
    // At most this many planes wait for reuse; more are freed.
    static constexpr std::size_t kSpares = 64;

    PlanePool();

    // A plane of that size: a spare one (its contents as last left) or a new,
    // zero-filled one. It comes back to the pool when its last holder lets go.
    std::shared_ptr<Plane> take(std::int64_t w, std::int64_t h);

    std::size_t spareCount() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace tw
