#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Image/Filters.h"
#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/NodeBuilder.h"

#include "Platform/CV/GaussianBlur.h"
#include "Platform/CV/Resampling.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

cvops::ConstFloatImageView viewOf(const KernelInput& input) {
    return {input.rgba, input.width, input.height, input.rowStride};
}

cvops::OutputRegion regionOf(float* out, std::size_t rowStride, KernelRegion region) {
    return {out, rowStride, region.x, region.y, region.width, region.height};
}

// The blur runs as two passes over whole images (rows, then columns), so no
// band filters rows that a neighbouring band filters too; see gaussianBlurRows.
void blurRowsRegion(std::span<const KernelInput> in, float* out, std::size_t stride, KernelRegion region, ImageSize,
                    const KernelParams& params, const void*) {
    cvops::gaussianBlurRows(viewOf(in[0]), regionOf(out, stride, region), paramOr(params, "inputRadius", 0.0f));
}

void blurColumnsRegion(std::span<const KernelInput> in, float* out, std::size_t stride, KernelRegion region, ImageSize,
                       const KernelParams& params, const void*) {
    cvops::gaussianBlurColumns(viewOf(in[0]), regionOf(out, stride, region), paramOr(params, "inputRadius", 0.0f));
}

void lanczosRegion(std::span<const KernelInput> in, float* out, std::size_t stride, KernelRegion region,
                   ImageSize size, const KernelParams&, const void*) {
    cvops::resampleLanczos(viewOf(in[0]), regionOf(out, stride, region), size.width, size.height);
}

void bilinearRegion(std::span<const KernelInput> in, float* out, std::size_t stride, KernelRegion region,
                    ImageSize size, const KernelParams&, const void*) {
    cvops::resampleBilinear(viewOf(in[0]), regionOf(out, stride, region), size.width, size.height);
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
    registry.registerTwoPassRegionKernel(builtin::gaussianBlur, blurRowsRegion, blurColumnsRegion);
    registry.registerRegionKernel(builtin::lanczosScale, lanczosRegion);
    registry.registerRowWindowRegionKernel(builtin::resample, bilinearRegion,
                                           [](int first, int end, int inputHeight, int outputHeight,
                                              std::vector<std::pair<int, int>>& runs) {
                                               cvops::bilinearSourceRows(inputHeight, outputHeight, first, end - first,
                                                                         runs);
                                           });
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
