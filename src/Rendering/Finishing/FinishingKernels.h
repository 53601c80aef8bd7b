#pragma once

namespace tw::finishing {

// Each registers its kernel in the shared registry once, on first call; the
// filters call them when they build a node.
void registerHSLKernel();
void registerColorWheelsKernel();
void registerBlurEffectKernel();
void registerFilmGrainKernel();

inline constexpr const char* kHSLKernel = "hsl_fragment";
inline constexpr const char* kColorWheelsKernel = "ColorWheelsFragment";
inline constexpr const char* kBlurEffectKernel = "blur_effect_fragment";
inline constexpr const char* kFilmGrainKernel = "filmGrainFragment";

// Whether this CPU runs the kernels' AVX2 and FMA paths (checked once).
bool finishingAvx2Available();

} // namespace tw::finishing
