#pragma once

#include <cstdint>
#include <mutex>

namespace tw {

// Numbers the saves of the batch list, the batch writer's generations and the
// grades the editors hand on (ProjectData::revision) from one counter, so a
// write asked for later always carries the higher number, whatever order the
// effects then finish in. Take the number where the request is made (in the
// reducer, or where an editor takes the grade from its screen), never inside
// the effect.
class BatchWriteGeneration {
public:
    // Adds one and gives the new value; the first is 1.
    std::uint64_t next();
    std::uint64_t current() const;

private:
    mutable std::mutex lock_;
    std::uint64_t value_ = 0;
};

// The one counter of the process, made on first use.
BatchWriteGeneration& batchWriteGeneration();

} // namespace tw
