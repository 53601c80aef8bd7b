#include "Platform/Image/Filters.h"

#include "Platform/Image/BuiltinKernels.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/NodeBuilder.h"

#include <algorithm>
#include <cmath>

namespace tw::filters {

Image exposure(const Image& input, float ev) {
    if (!input) return {};
    auto payload = std::make_shared<ExposurePayload>(ExposurePayload{std::exp2(ev)});
    return makeImage({.name = builtin::exposure, .params = {{"inputEV", ev}}, .inputs = {input},
                      .size = input.size(), .payload = std::move(payload)});
}

Image colorMatrix(const Image& input, Float4 r, Float4 g, Float4 b, Float4 a, Float4 bias) {
    if (!input) return {};
    auto payload = std::make_shared<ColorMatrixPayload>();
    const std::array<Float4, 4> rows{r, g, b, a};
    for (std::size_t column = 0; column < 4; ++column)
        for (std::size_t row = 0; row < 4; ++row) payload->columns[column][row] = rows[row][column];
    payload->bias = bias;
    return makeImage({.name = builtin::colorMatrix,
                      .params = {{"inputRVector", r}, {"inputGVector", g}, {"inputBVector", b}, {"inputAVector", a},
                                 {"inputBiasVector", bias}},
                      .inputs = {input},
                      .size = input.size(),
                      .payload = std::move(payload)});
}

// The result covers both extents (each read as transparent black outside its own).
Image sourceOver(const Image& foreground, const Image& background) {
    if (!foreground || !background) return {};
    const ImageSize size{std::max(foreground.width(), background.width()),
                         std::max(foreground.height(), background.height())};
    return makeImage({.name = builtin::sourceOver, .inputs = {foreground, background}, .size = size});
}

} // namespace tw::filters

namespace tw {

// The step renders as a pass-through of its body's result at the step's own
// size and format. Its colour space is recorded, not applied: images between
// nodes are always in the working space, and the nodes that name a space (the
// colour cube) convert in and out themselves, which is what Core Image's
// conversion in and out of the step's space amounts to.
Image coreImageStep(std::span<const Image> inputs, ImageSize size, PixelFormat format, ColorSpace colorSpace,
                    AlphaType alphaType, const std::function<std::optional<Image>(std::span<const Image>)>& body) {
    std::optional<Image> result = body ? body(inputs) : std::nullopt;
    if (!result || result->isNull()) {
        if (inputs.empty() || inputs.front().isNull()) return {};
        result = inputs.front();
    }
    return makeImage({.kind = NodeKind::ciStep, .name = builtin::step, .inputs = {*result}, .size = size,
                      .format = format, .colorSpace = colorSpace, .alphaType = alphaType});
}

Image applyKernel(const std::string& fragmentName, std::vector<Image> inputs, KernelParams params,
                  ImageSize outputSize, PixelFormat format) {
    // Looked up now, as the original built its kernel when the filter was made:
    // a missing kernel stops the program before any render.
    (void)KernelRegistry::shared().entry(fragmentName);
    if (anyNull(inputs)) return {};
    return makeImage({.kind = NodeKind::kernel, .name = fragmentName, .params = std::move(params),
                      .inputs = std::move(inputs), .size = outputSize, .format = format});
}

} // namespace tw
