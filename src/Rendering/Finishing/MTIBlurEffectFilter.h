#pragma once

#include "Platform/Image/Image.h"

#include <array>
#include <cstdint>
#include <optional>

namespace tw {

// The Motion tool's blur: spin, directional motion or zoom, with an unblurred
// area around a centre. Four passes of the kernel "blur_effect_fragment" with
// steps growing 64-fold, the last with Gaussian tap weights.
class MTIBlurEffectFilter {
public:
    // The kind of blur as the BlurMode raw value the kernel receives (motion 0,
    // zoom 1, spin 2). Kept raw so this layer does not depend on the edit model.
    static constexpr std::int32_t kMotion = 0;
    static constexpr std::int32_t kZoom = 1;
    static constexpr std::int32_t kSpin = 2;

    PixelFormat outputPixelFormat = PixelFormat::unspecified;
    std::optional<Image> inputImage;
    std::int32_t mode = kSpin;
    float strength = 0;              // 0...1; more behaves as 1
    float direction = 0;             // turns (1 is 360 degrees)
    Float2 centre{0.5f, 0.5f};       // normalised image coordinates
    float radius = 0;                // unblurred area, in units of the image height

    // Absent without an input. The input itself when the strength is not above
    // 0, the blur would be below a millionth, the image is empty, or a parameter
    // is not finite. Otherwise the fourth pass.
    std::optional<Image> outputImage() const;

    // Eight tap weights: 1/8 each, or for the last pass Gaussian weights
    // exp(-((j - 3.5) / 3.5 / sigma)^2 / 2) normalised to sum 1, sigma 0.75 for
    // motion and 0.42 for spin and zoom.
    static std::array<float, 8> tapWeights(std::int32_t mode, bool gaussian);
};

} // namespace tw
