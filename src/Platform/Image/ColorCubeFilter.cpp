/*
 * Validates a lookup table against its dimension once, in make, so that apply can wrap it in an
 * image node without checking sizes again; no pixels are computed here.
 */
#include "Platform/Image/ColorCubeFilter.h"

#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Image/ColorCubeKernel.h"
#include "Platform/Image/NodeBuilder.h"

namespace tw {

namespace {

// Two nodes per axis form the single cell interpolation needs: the kernel's last cell, dimension -
// 2, is then 0.
constexpr std::int64_t kMinDimension = 2;
constexpr std::int64_t kMaxDimension = 129;

} // namespace

std::expected<ColorCubeFilter, ColorCubeFilter::Error> ColorCubeFilter::make(
    std::int64_t dimension, std::shared_ptr<const std::vector<float>> table, ColorSpace colorSpace, bool extrapolate) {
    if (dimension < kMinDimension || dimension > kMaxDimension) return std::unexpected(Error::dimensionOutOfRange);
    // The range check above must come first: it bounds this product at 129³ · 4 = 8,586,756 and
    // keeps negative values out of the unsigned cast.
    const auto expected = static_cast<std::size_t>(dimension * dimension * dimension * 4);
    if (!table || table->size() != expected) return std::unexpected(Error::tableSizeMismatch);
    ColorCubeFilter filter;
    filter.dimension_ = static_cast<int>(dimension);
    filter.table_ = std::move(table);
    filter.colorSpace_ = colorSpace;
    filter.extrapolate_ = extrapolate;
    return filter;
}

Image ColorCubeFilter::apply(const Image& input, std::optional<ColorSpace> colorSpace) const {
    // A moved-from filter has a null table and yields an empty image.
    if (!input || !table_) return {};
    const ColorSpace space = colorSpace.value_or(colorSpace_);
    // The kernel reads these values, not the node's params, and the payload's shared ownership
    // lets the table outlive the filter.
    auto payload = std::make_shared<ColorCubePayload>(ColorCubePayload{table_, dimension_, extrapolate_, space});
    return makeImage({.name = builtin::colorCube,
                      .params = {{"inputCubeDimension", std::int32_t{dimension_}},
                                 {"inputExtrapolate", std::int32_t{extrapolate_ ? 1 : 0}}},
                      .inputs = {input},
                      .size = input.size(),
                      .payload = std::move(payload),
                      .colorSpace = space});
}

} // namespace tw
