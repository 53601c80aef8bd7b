#pragma once

#include "Platform/Image/ImageTypes.h"

#include <cstddef>
#include <cstdint>

namespace tw {

// What a node's declared format does to the float RGBA it produces.
//   rgba16Float: each value rounded to the nearest IEEE half (ties to even);
//                beyond ±65504 it becomes ±infinity, as a half texture would.
//   rgba8Unorm:  each value clamped to 0...1 and quantised to k / 255.
//   r8Unorm:     red clamped and quantised, replicated to green and blue,
//                alpha 1 (a one-channel texture read back as opaque grey).
//   rgba32Float: unchanged.
// `unspecified` must be resolved to the context's working format first.

// One value through half precision and back.
float roundToHalf(float value);

// In place over `floatCount` floats (uses the CPU's half conversion when it has one).
void roundToHalf(float* values, std::size_t floatCount);

// In place over `pixelCount` RGBA pixels.
void roundToFormat(float* rgba, std::size_t pixelCount, PixelFormat format);

// The same rounding from `rgba` into `to`, which takes streaming stores past the
// caches (`rgba` may be rounded in place on the way). The caller fences
// (endStreamedStores) before another thread reads `to`. With `keep` the
// rounded pixels also go there, by plain stores (for a reader right after).
void roundToFormatStreamed(float* rgba, float* to, std::size_t pixelCount, PixelFormat format, float* keep = nullptr);
// Orders this thread's streaming stores before its later stores (_mm_sfence on x86).
void endStreamedStores();

// Floats stored as IEEE halves, each rounded to the nearest (ties to even, as
// roundToHalf), and back; a value roundToHalf leaves unchanged survives the
// round trip exactly. NaN stays NaN. F16C where the CPU has it.
void floatsToHalves(const float* values, std::uint16_t* halves, std::size_t count);
void halvesToFloats(const std::uint16_t* halves, float* values, std::size_t count);
// Each of the 65,536 halves, in the order of its bits, as a pixel of four
// equal floats: 4 * kHalfCount floats into `rgba`. What a table indexed by a
// half's bits is made from, by running the float code over these pixels.
inline constexpr std::size_t kHalfCount = std::size_t{1} << 16;
void everyHalfAsPixels(float* rgba);
// floatsToHalves with streaming stores past the caches (the caller fences with
// endStreamedStores); with `keep` the values rounded to halves also go there,
// as floats, by plain stores (for a reader right after).
void floatsToHalvesStreamed(const float* values, std::uint16_t* halves, std::size_t count, float* keep = nullptr);

// `declared`, or `working` when `declared` is unspecified.
inline PixelFormat effectiveFormat(PixelFormat declared, PixelFormat working) {
    if (declared != PixelFormat::unspecified) return declared;
    return working == PixelFormat::unspecified ? PixelFormat::rgba32Float : working;
}

} // namespace tw
