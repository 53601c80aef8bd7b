#pragma once

#include "Platform/Image/Image.h"

namespace tw {

// Node names of the colour built-ins below.
namespace builtin {
inline constexpr const char* saturation = "saturation";
inline constexpr const char* contrast = "contrast";
inline constexpr const char* vibrance = "vibrance";
inline constexpr const char* screenBlend = "screenBlend";
inline constexpr const char* highlightShadowAdjust = "CIHighlightShadowAdjust";
inline constexpr const char* hueAdjust = "CIHueAdjust";
inline constexpr const char* sharpenLuminance = "CISharpenLuminance";
inline constexpr const char* temperatureAndTint = "CITemperatureAndTint";
} // namespace builtin

// Stand-ins for the image framework's colour filters and for Core Image's
// tone and colour built-ins. Each builds one node named as above, with its
// parameters under the built-in's own input keys; the maths each one models is
// written down beside its kernel (BuiltinAdjustmentKernels.cpp,
// SharpenLuminanceKernel.cpp, ChromaticAdaptation.cpp).
//
// Like the filters they stand in for, each yields nothing (a null image) without
// an input, and here also when a parameter is not finite: a caller that keeps
// its current image when a filter yields nothing then leaves the picture alone.
namespace filters {

// The framework's saturation filter: a mix between the pixel and its Rec.709
// luminance; 0 is grey, 1 the identity. Param "saturation".
Image saturation(const Image& input, float saturation);

// The framework's contrast filter: (v - 0.5) * contrast + 0.5 on display-like
// encoded values; 1 is the identity. Param "contrast".
Image contrast(const Image& input, float contrast);

// The framework's vibrance filter: a saturation change that acts most on the
// least saturated colours; 0 is the identity. Param "amount".
Image vibrance(const Image& input, float amount);

enum class BlendMode {
    screen, // 1 - (1 - source)(1 - backdrop): lightens, never darkens
};

// The framework's blend filter: `foreground` blended onto `background` with the
// mode, then mixed with the background by `intensity` (1: the full blend).
// Node "screenBlend" for BlendMode::screen, inputs [foreground, background],
// param "intensity"; the result has the background's size.
Image blend(const Image& foreground, const Image& background, BlendMode mode, float intensity = 1.0f);

// "CIHighlightShadowAdjust" at its default radius (a global tone map):
// "inputShadowAmount" -1...1 (0 neutral, positive lifts the shadows) and
// "inputHighlightAmount" 0...1 (1 neutral, lower darkens the highlights).
Image highlightShadowAdjust(const Image& input, float shadowAmount, float highlightAmount = 1.0f);

// "CIHueAdjust": rotates colours about the neutral axis by "inputAngle" radians.
Image hueAdjust(const Image& input, float angle);

// "CISharpenLuminance": unsharp masking of the luminance only, "inputSharpness"
// (Core Image's default 0.4; negative values soften) over a Gaussian of
// "inputRadius" pixels (default 1.69; radii past 20 act as 20). A radius that is
// not positive yields nothing.
Image sharpenLuminance(const Image& input, float sharpness = 0.4f, float radius = 1.69f);

// "CITemperatureAndTint": chromatic adaptation from the white of "inputNeutral"
// (kelvin, tint) to the white of "inputTargetNeutral" (default (6500, 0) each).
// A temperature that is not positive yields nothing.
Image temperatureAndTint(const Image& input, Float2 neutral = {6500.0f, 0.0f},
                         Float2 targetNeutral = {6500.0f, 0.0f});

} // namespace filters

} // namespace tw
