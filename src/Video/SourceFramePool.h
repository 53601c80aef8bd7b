#pragma once

#include "Platform/Image/PixelBuffer.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {

// Working-space buffers for the source frames a composition decodes, handed
// out again to the next frame of the same size. A 4K frame in float RGBA is
// 130 MB: mapped afresh for every frame, its page faults cost more than the
// decoding into it. A buffer nobody takes again for `idleLifetime` is freed,
// so a paused player holds none of them for long.
class SourceFramePool : public std::enable_shared_from_this<SourceFramePool> {
public:
    // Made by std::make_shared: a buffer goes back only to a pool still alive.
    explicit SourceFramePool(std::chrono::milliseconds idleLifetime = std::chrono::milliseconds(500));
    ~SourceFramePool();
    SourceFramePool(const SourceFramePool&) = delete;
    SourceFramePool& operator=(const SourceFramePool&) = delete;

    // The process's pool for the preview compositions.
    static const std::shared_ptr<SourceFramePool>& shared();

    // A buffer of the size (contents left as the last frame wrote them), which
    // goes back to the pool when the last holder lets go of it.
    std::shared_ptr<PixelBuffer> acquire(int width, int height);

    std::size_t idleCount() const;

private:
    struct Idle {
        std::unique_ptr<PixelBuffer> buffer;
        std::chrono::steady_clock::time_point since;
    };
    void release(std::unique_ptr<PixelBuffer> buffer);
    void expire(std::stop_token stop);

    std::chrono::milliseconds lifetime_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<Idle> idle_;
    std::jthread expiry_;
};

} // namespace tw
