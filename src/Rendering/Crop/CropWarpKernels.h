#pragma once

namespace tw {

inline constexpr const char* kCropWarpKernel = "crop_warp_fragment";
inline constexpr const char* kCropWarpSharpKernel = "crop_warp_sharp_fragment";
inline constexpr const char* kCropWarpLensKernel = "crop_warp_lens_fragment";
inline constexpr const char* kCropWarpLensSharpKernel = "crop_warp_lens_sharp_fragment";

// Registers the four warp kernels in the shared registry, once per process.
//
// Every output pixel at normalised position (u, v) (its centre) samples the
// input at the source position the parameters give, in normalised coordinates,
// with the input's edges clamped:
// - plain: s = P · (u, v, 1) with the projective divide, P given by "row0"..."row2";
// - lens: c = crop rows · (u, v, 1); in centred frame units (x · aspect, height 1)
//   the lens model undistorts c (radius scaled by 1 + k1·ρ², or by atan(mρ)/(mρ)
//   with m = √(-3·k1) below k1 = -0.36, ρ the radius over the half diagonal),
//   the stabilisation rows ("stab0"..."stab2") move it, and the inverse lens step
//   (Newton on w + (k1/d²)·w³ = r, or tan θ / θ) carries it back to the distorted
//   source. "lens" = (k1, aspect, half diagonal, 0). This is the same lens model
//   the stabilisation analysis tests frame coverage with.
// Plain sampling is bilinear; the sharp kernels use Catmull-Rom bicubic, which
// keeps detail when a stabilised frame is resampled every frame.
void registerCropWarpKernels();

} // namespace tw
