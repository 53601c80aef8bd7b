#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace tw {

// The parametric mask shapes; the raw values are what documents and kernels carry.
enum class MaskShape : std::uint32_t { rectangle = 0, radial = 1, linear = 2 };

inline constexpr std::array<MaskShape, 3> allMaskShapes{MaskShape::rectangle, MaskShape::radial, MaskShape::linear};

inline std::optional<MaskShape> maskShapeFromRawValue(std::int64_t raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<MaskShape>(raw);
}

} // namespace tw
