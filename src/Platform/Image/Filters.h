#pragma once

#include "Platform/Image/Image.h"

#include <array>
#include <functional>
#include <optional>
#include <span>

namespace tw {

// Stand-ins for the image framework's and Core Image's built-in filters. Each
// builds one node (name as given below, parameters under the built-in's own input
// keys) and returns it; nothing is computed until a render. Each documents the
// maths it models in its implementation.
namespace filters {

// "exposure": out.rgb = in.rgb * 2^ev (linear light); alpha kept. Param "inputEV".
Image exposure(const Image& input, float ev);

// "CIColorMatrix": out = (R·in, G·in, B·in, A·in) + bias on non-premultiplied RGBA.
// Params "inputRVector", "inputGVector", "inputBVector", "inputAVector", "inputBiasVector".
Image colorMatrix(const Image& input, Float4 r, Float4 g, Float4 b, Float4 a, Float4 bias);

// "CISourceOverCompositing": Porter-Duff source over, computed premultiplied and
// returned non-premultiplied. Inputs: [foreground, background].
Image sourceOver(const Image& foreground, const Image& background);

// Neighbourhood filters (OpenCV-backed region nodes). Each node renders from its
// fully rendered input.

// "CIGaussianBlur": Gaussian of standard deviation `sigma` pixels (param
// "inputRadius"), edges clamped, same size as the input; sigma <= 0.01 copies.
Image gaussianBlur(const Image& input, float sigma);

// "CILanczosScaleTransform": Lanczos-3 resampling by `scale` vertically and
// `scale * aspectRatio` horizontally (params "inputScale", "inputAspectRatio").
// The output is round(width * scale * aspectRatio) x round(height * scale),
// at least 1x1; a scale or aspect ratio that is not positive yields a null image.
Image lanczosScale(const Image& input, float scale, float aspectRatio = 1.0f);

// "resample": the framework's own resize, bilinear, to exactly `size`.
Image resample(const Image& input, ImageSize size);

// "perspectiveWarp": an output of `outputSize` whose pixel (x, y) samples the
// input bilinearly at outputToSource · (x, y, 1) (row-major 3x3, pixel centres
// at integer coordinates); outside the input reads transparent black. Params
// "inputRow0" ... "inputRow2" hold the matrix rows for inspection.
Image perspectiveWarp(const Image& input, ImageSize outputSize, const std::array<double, 9>& outputToSource);

} // namespace filters

// A Core Image step: builds a sub-graph over `inputs` with `body` (called at once,
// since images are lazy) and wraps it in one ciStep node of the given size,
// format, colour space and alpha type. When the body yields nothing, the step's
// result is its first input. The node's inputs are the body's result, so tests
// can look inside.
Image coreImageStep(std::span<const Image> inputs, ImageSize size, PixelFormat format, ColorSpace colorSpace,
                    AlphaType alphaType, const std::function<std::optional<Image>(std::span<const Image>)>& body);

// Applies one of the system's own kernels by fragment-function name, over `inputs`
// (in the order the kernel expects) with named parameters, producing an image of
// `outputSize` in `format`. A name missing from the kernel registry is fatal
// (see KernelRegistry).
Image applyKernel(const std::string& fragmentName, std::vector<Image> inputs, KernelParams params,
                  ImageSize outputSize, PixelFormat format = PixelFormat::unspecified);

} // namespace tw
