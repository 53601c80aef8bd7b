#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>

namespace tw {

// The bytes of sound between a player's audio thread and the sound device: a
// writer blocks while it is full, which paces the decoding at the device's
// rate, and the device's side takes what is there without waiting. Clearing
// it (a seek) drops what is queued and what a blocked writer still holds,
// since all of it belongs before the seek; closing it also turns later writes away.
class SoundQueue {
public:
    // Closed until reset.
    SoundQueue() = default;

    // Empty, open, and holding at most `capacity` bytes, in whole frames of
    // `frameBytes`: the device never gets part of a frame, which would swap
    // its channels from then on.
    void reset(std::size_t capacity, std::size_t frameBytes);
    // Returns once every byte is queued, or the queue was cleared or closed meanwhile.
    void push(std::span<const std::uint8_t> bytes);
    // Up to out.size() bytes, in order and in whole frames; the count taken.
    std::size_t pop(std::span<std::uint8_t> out);
    void clear();
    void close();
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable space_;
    std::deque<std::uint8_t> bytes_;
    std::size_t capacity_ = 0;
    std::size_t frameBytes_ = 1;
    std::uint64_t generation_ = 0;  // a clear or a close since a push began
    bool closed_ = true;
};

} // namespace tw
