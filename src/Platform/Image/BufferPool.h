#pragma once

#include "Platform/Image/HalfPixelBuffer.h"
#include "Platform/Image/ImageTypes.h"
#include "Platform/Image/PixelBuffer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tw {

// Intermediate pixel buffers kept between the renders of one context. A preview
// renders the same graph shape frame after frame, so its intermediates come
// back here and the next frame takes them again: no allocation, no zero-fill
// and no page faults in the steady state. A buffer handed out holds whatever the
// last render left in it, and a new one is not zero-filled: the executor only
// asks for buffers its nodes write completely. The lock covers a few pointer moves, never an allocation or a pixel.
class BufferPool {
public:
    // A buffer of `size`, reused when one of the same pixel count is idle.
    std::unique_ptr<PixelBuffer> acquire(ImageSize size);
    void release(std::unique_ptr<PixelBuffer> buffer);
    // The same for results kept as halves; a half buffer is never handed out
    // for a float one or the other way round.
    std::unique_ptr<HalfPixelBuffer> acquireHalves(ImageSize size);
    void release(std::unique_ptr<HalfPixelBuffer> buffer);

    // Called once per finished render: buffers nobody took for the last few
    // renders (a crop, a resize, a tool switched off) are freed.
    void endRender();
    void clear();

    std::size_t idleCount() const;
    // What the idle buffers' pixels take.
    std::size_t idleBytes() const;

private:
    struct Idle {
        std::unique_ptr<PixelBuffer> buffer; // one of the two
        std::unique_ptr<HalfPixelBuffer> halves;
        std::uint64_t releasedAt = 0;
    };
    static constexpr std::uint64_t kMaxIdleRenders = 2;

    template <typename Buffer>
    std::unique_ptr<Buffer> take(std::unique_ptr<Buffer> Idle::*kept, ImageSize size);

    mutable std::mutex mutex_;
    std::vector<Idle> idle_;
    std::uint64_t renders_ = 0;
};

} // namespace tw
