#pragma once

#include "Platform/Media/MediaPixelBuffer.h"
#include "Stabilization/Plane.h"
#include "Stabilization/PlanePool.h"

#include <array>
#include <memory>
#include <optional>

namespace tw {

// The three luma levels of one analysed frame: full size, half and quarter
// (each halving by integer division), gradients computed on all three.
// Copies share the planes; they are never changed once built.
struct Pyramid {
    static constexpr std::size_t kLevels = 3;
    // The smallest luma plane (both sides) the tracker works on.
    static constexpr int kMinimumSide = 64;

    std::array<std::shared_ptr<const Plane>, kLevels> levels;

    const Plane& level(std::size_t j) const { return *levels[j]; }

    // From the 8-bit luma plane of a planar frame (nv12 or yuv420p). None for a
    // packed (non-planar) buffer, a luma plane of another depth, a plane whose
    // bytes do not cover its rows, or a frame under 64 × 64. With a pool, the
    // planes come from it (and go back to it) rather than being made afresh;
    // the levels are the same either way.
    static std::optional<Pyramid> make(const MediaPixelBuffer& buffer, PlanePool* pool = nullptr);
};

} // namespace tw
