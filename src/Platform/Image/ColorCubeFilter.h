#pragma once

#include "Platform/Image/Image.h"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// The colour cube with colour space ("CIColorCubeWithColorSpace"): a 3D LUT of
// dimension N holding N³ RGBA float entries, red fastest, then green, then blue.
// Applying it converts each pixel from the working space into the filter's colour
// space (e.g. BT.709 transfer), looks it up trilinearly (extrapolating past the
// lattice edges when `extrapolate` is set, clamping otherwise), and converts back.
// The filter is an immutable value shared by every copy of a look; the table is
// shared, never copied per render.
class ColorCubeFilter {
public:
    enum class Error { dimensionOutOfRange, tableSizeMismatch };

    // Refuses a dimension outside 2...129 and a table whose float count is not N³·4,
    // so a malformed look can never read past its table.
    static std::expected<ColorCubeFilter, Error> make(std::int64_t dimension,
                                                      std::shared_ptr<const std::vector<float>> table,
                                                      ColorSpace colorSpace = ColorSpace::itur709,
                                                      bool extrapolate = true);

    // The node "CIColorCubeWithColorSpace" over `input`, with params "inputCubeDimension" (int32)
    // and "inputExtrapolate" (int32 0/1), the colour space on the node. `colorSpace`
    // overrides the filter's own (the look stage sets BT.709 explicitly).
    Image apply(const Image& input, std::optional<ColorSpace> colorSpace = std::nullopt) const;

    int dimension() const { return dimension_; }
    ColorSpace colorSpace() const { return colorSpace_; }
    bool extrapolates() const { return extrapolate_; }
    const std::shared_ptr<const std::vector<float>>& table() const { return table_; }

private:
    ColorCubeFilter() = default;
    int dimension_ = 0;
    std::shared_ptr<const std::vector<float>> table_;
    ColorSpace colorSpace_ = ColorSpace::itur709;
    bool extrapolate_ = true;
};

} // namespace tw
