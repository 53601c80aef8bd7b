#pragma once

#include "Rendering/Crop/CropState.h"

#include <cmath>

namespace tw {

// The picture on screen already shows the crop being edited: only the parity
// of the quarter turns and the rectangle change what the player renders, so
// flips, tilt and a half turn alone never freeze the picture.
inline bool cropsMatch(const CropState& a, const CropState& b) {
    constexpr double tolerance = 1e-6;
    return (a.quarterTurns % 2 == 0) == (b.quarterTurns % 2 == 0) &&
           std::abs(a.rect.minX() - b.rect.minX()) < tolerance && std::abs(a.rect.minY() - b.rect.minY()) < tolerance &&
           std::abs(a.rect.width - b.rect.width) < tolerance && std::abs(a.rect.height - b.rect.height) < tolerance;
}

} // namespace tw
