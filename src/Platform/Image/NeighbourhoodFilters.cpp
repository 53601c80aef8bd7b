#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Foundation/ThreadScratch.h"
#include "Platform/Image/Filters.h"
#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/NodeBuilder.h"
#include "Platform/Image/PixelFormatRounding.h"

#include "Platform/CV/GaussianBlur.h"
#include "Platform/CV/Resampling.h"
#include "Platform/CV/SymmetricConvolution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace tw {

namespace {

cvops::ConstFloatImageView viewOf(const KernelInput& input) {
    return {input.rgba, input.width, input.height, input.rowStride};
}

cvops::OutputRegion regionOf(float* out, std::size_t rowStride, KernelRegion region) {
    return {out, rowStride, region.x, region.y, region.width, region.height};
}

// Rows [first, end) of an input kept as halves, as floats in `rows`, viewed
// at their image coordinates (rows outside them must not be read).
cvops::ConstFloatImageView floatRows(const KernelInput& input, int first, int end, std::vector<float>& rows) {
    const std::size_t floats = input.rowStride * static_cast<std::size_t>(end - first);
    if (rows.size() < floats) rows.resize(floats);
    halvesToFloats(input.halves + input.rowStride * static_cast<std::size_t>(first), rows.data(), floats);
    const auto origin = reinterpret_cast<std::uintptr_t>(rows.data()) -
                        static_cast<std::uintptr_t>(first) * input.rowStride * sizeof(float);
    return {reinterpret_cast<const float*>(origin), input.width, input.height, input.rowStride};
}

// Pixels a blur's rows pass turns from halves into floats at a time: a few
// rows, which stay in a core's L2 cache until they are summed.
constexpr int kHalfRowsPixels = 16 * 1024;

// The blur runs as two passes over whole images (rows, then columns), so no
// band filters rows that a neighbouring band filters too; see gaussianBlurRows.
// The rows pass's result is read by the columns pass alone, so it is kept in
// the passes' own form (gaussianBlurRowsForColumns).
// Each output row reads only its own input row, so an input kept as halves is
// read a few rows at a time: eight rows that share one alpha (a glow's
// extract) straight from the halves, other rows turned into floats first.
void blurRowsRegion(std::span<const KernelInput> in, float* out, std::size_t stride, KernelRegion region, ImageSize,
                    const KernelParams& params, const void*) {
    const float sigma = paramOr(params, "inputRadius", 0.0f);
    if (!in[0].halves) {
        cvops::gaussianBlurRowsForColumns(viewOf(in[0]), regionOf(out, stride, region), sigma);
        return;
    }
    const cvops::ConstHalfImageView halves{in[0].halves, in[0].width, in[0].height, in[0].rowStride};
    int y = 0;
    for (; y + cvops::kRowGroup <= region.height; y += cvops::kRowGroup) {
        const cvops::OutputRegion group{out + static_cast<std::size_t>(y) * stride, stride, region.x, region.y + y,
                                        region.width, cvops::kRowGroup};
        // A group of mixed alphas: the rows from it on go as floats, which find any later groups themselves.
        if (!cvops::gaussianBlurRowGroup(halves, group, sigma)) break;
    }
    thread_local ThreadScratch<std::vector<float>> rowsKept;
    std::vector<float>& rows = *rowsKept;
    // Whole groups of eight rows where a step holds eight or more: the rows pass sums eight rows at once.
    const int fit = std::max(1, kHalfRowsPixels / std::max(1, in[0].width));
    const int step = fit >= cvops::kRowGroup ? fit / cvops::kRowGroup * cvops::kRowGroup : fit;
    for (; y < region.height; y += step) {
        const int count = std::min(step, region.height - y);
        const int first = region.y + y;
        const cvops::OutputRegion part{out + static_cast<std::size_t>(y) * stride, stride, region.x, first, region.width,
                                       count};
        cvops::gaussianBlurRowsForColumns(floatRows(in[0], first, first + count, rows), part, sigma);
    }
}

void blurColumnsRegion(std::span<const KernelInput> in, float* out, std::size_t stride, KernelRegion region, ImageSize,
                       const KernelParams& params, const void*) {
    cvops::gaussianBlurColumnsOfRows(viewOf(in[0]), regionOf(out, stride, region),
                                     paramOr(params, "inputRadius", 0.0f));
}

void lanczosRegion(std::span<const KernelInput> in, float* out, std::size_t stride, KernelRegion region,
                   ImageSize size, const KernelParams&, const void*) {
    cvops::resampleLanczos(viewOf(in[0]), regionOf(out, stride, region), size.width, size.height);
}

// An input kept as halves gives the resampling each row it weighs as floats, one at a time.
void bilinearRegion(std::span<const KernelInput> in, float* out, std::size_t stride, KernelRegion region,
                    ImageSize size, const KernelParams&, const void*) {
    if (!in[0].halves || in[0].width <= 0 || in[0].height <= 0) {
        cvops::resampleBilinear(viewOf(in[0]), regionOf(out, stride, region), size.width, size.height);
        return;
    }
    cvops::resampleBilinear({in[0].halves, in[0].width, in[0].height, in[0].rowStride}, regionOf(out, stride, region),
                            size.width, size.height, halvesToFloats);
}

void warpRegion(std::span<const KernelInput> in, float* out, std::size_t stride, KernelRegion region, ImageSize,
                const KernelParams&, const void* payload) {
    cvops::warpPerspective(viewOf(in[0]), regionOf(out, stride, region), *static_cast<const cvops::Homography*>(payload),
                           cvops::Interpolation::bilinear, cvops::EdgeMode::transparent);
}

int scaledSide(int side, double factor) {
    return static_cast<int>(std::clamp(std::lround(side * factor), 1L, static_cast<long>(1 << 16)));
}

} // namespace

void registerNeighbourhoodBuiltins(KernelRegistry& registry) {
    registry.registerTwoPassRegionKernel(builtin::gaussianBlur, blurRowsRegion, blurColumnsRegion,
                                         InputPixels::floatsOrHalves);
    // The rows pass reads only the row it writes; the columns pass the rows its taps reach.
    registry.declareRowReach(
        builtin::gaussianBlur,
        [](const KernelParams& params, const void*) { return cvops::gaussianColumnsReach(paramOr(params, "inputRadius", 0.0f)); },
        [](const KernelParams&, const void*) { return 0; });
    // The rows pass sums eight rows at once (gaussianBlurRowGroup, the row groups of gaussianBlurRowsForColumns).
    registry.declareFirstPassRowGroup(builtin::gaussianBlur, cvops::kRowGroup);
    registry.registerRegionKernel(builtin::lanczosScale, lanczosRegion);
    registry.registerRowWindowRegionKernel(builtin::resample, bilinearRegion,
                                           [](int first, int end, int inputHeight, int outputHeight,
                                              std::vector<std::pair<int, int>>& runs) {
                                               cvops::bilinearSourceRows(inputHeight, outputHeight, first, end - first,
                                                                         runs);
                                           },
                                           InputPixels::floatsOrHalves);
    registry.registerRegionKernel(builtin::perspectiveWarp, warpRegion);
}

namespace filters {

Image gaussianBlur(const Image& input, float sigma) {
    if (!input) return {};
    return makeImage({.name = builtin::gaussianBlur, .params = {{"inputRadius", sigma}}, .inputs = {input},
                      .size = input.size()});
}

Image lanczosScale(const Image& input, float scale, float aspectRatio) {
    if (!input || !(scale > 0.0f) || !(aspectRatio > 0.0f) || input.size().isEmpty()) return {};
    const ImageSize size{scaledSide(input.width(), double(scale) * aspectRatio), scaledSide(input.height(), scale)};
    return makeImage({.name = builtin::lanczosScale,
                      .params = {{"inputScale", scale}, {"inputAspectRatio", aspectRatio}},
                      .inputs = {input},
                      .size = size});
}

Image resample(const Image& input, ImageSize size) {
    if (!input) return {};
    return makeImage({.name = builtin::resample, .inputs = {input}, .size = size});
}

Image perspectiveWarp(const Image& input, ImageSize outputSize, const std::array<double, 9>& outputToSource) {
    if (!input) return {};
    const auto& m = outputToSource;
    auto row = [&](std::size_t r) {
        return Float3{static_cast<float>(m[3 * r]), static_cast<float>(m[3 * r + 1]), static_cast<float>(m[3 * r + 2])};
    };
    return makeImage({.name = builtin::perspectiveWarp,
                      .params = {{"inputRow0", row(0)}, {"inputRow1", row(1)}, {"inputRow2", row(2)}},
                      .inputs = {input},
                      .size = outputSize,
                      .payload = std::make_shared<cvops::Homography>(outputToSource)});
}

} // namespace filters

} // namespace tw
