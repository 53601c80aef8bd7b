#include "Platform/Image/PixelFormatRounding.h"

#include "Platform/Image/CpuFeatures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TW_HAVE_F16C_PATH 1
#endif

namespace tw {

namespace {

constexpr float kHalfSubnormalEnd = 6.103515625e-05f; // 2^-14, the smallest normal half
constexpr float kHalfOverflow = 65520.0f;              // rounds to 2^16, past the largest half

void roundToHalfPortable(float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) values[i] = roundToHalf(values[i]);
}

#if TW_HAVE_F16C_PATH
__attribute__((target("avx,f16c"))) void roundToHalfF16c(float* values, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i half = _mm256_cvtps_ph(_mm256_loadu_ps(values + i), _MM_FROUND_TO_NEAREST_INT);
        _mm256_storeu_ps(values + i, _mm256_cvtph_ps(half));
    }
    roundToHalfPortable(values + i, count - i);
}

// The F16C rounding, written with streaming stores; the values before `to`
// reaches 32-byte alignment go through the scalar rounding, which gives the
// same floats.
// With `keep`, the rounded values go there too, by plain stores.
__attribute__((target("avx,f16c"))) void streamHalvesF16c(const float* values, float* to, float* keep,
                                                          std::size_t count) {
    std::size_t i = 0;
    for (; i < count && (reinterpret_cast<std::uintptr_t>(to + i) & 31) != 0; ++i) {
        to[i] = roundToHalf(values[i]);
        if (keep) keep[i] = to[i];
    }
    if (keep) {
        for (; i + 8 <= count; i += 8) {
            const __m256 rounded = _mm256_cvtph_ps(_mm256_cvtps_ph(_mm256_loadu_ps(values + i), _MM_FROUND_TO_NEAREST_INT));
            _mm256_storeu_ps(keep + i, rounded);
            _mm256_stream_ps(to + i, rounded);
        }
    } else {
        for (; i + 8 <= count; i += 8) {
            const __m128i half = _mm256_cvtps_ph(_mm256_loadu_ps(values + i), _MM_FROUND_TO_NEAREST_INT);
            _mm256_stream_ps(to + i, _mm256_cvtph_ps(half));
        }
    }
    for (; i < count; ++i) {
        to[i] = roundToHalf(values[i]);
        if (keep) keep[i] = to[i];
    }
}

// Copies with streaming stores, eight floats a store.
__attribute__((target("avx"))) void streamFloats(const float* values, float* to, std::size_t count) {
    std::size_t i = 0;
    for (; i < count && (reinterpret_cast<std::uintptr_t>(to + i) & 31) != 0; ++i) to[i] = values[i];
    for (; i + 8 <= count; i += 8) _mm256_stream_ps(to + i, _mm256_loadu_ps(values + i));
    for (; i < count; ++i) to[i] = values[i];
}

// Sixteen at a time, the same conversion as F16C's; the zero-masked forms
// because GCC 12 warns about the plain ones' "undefined" source.
__attribute__((target("avx512f"))) void roundToHalfAvx512(float* values, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i half = _mm512_maskz_cvtps_ph(0xFFFF, _mm512_loadu_ps(values + i), _MM_FROUND_TO_NEAREST_INT);
        _mm512_storeu_ps(values + i, _mm512_maskz_cvtph_ps(0xFFFF, half));
    }
    roundToHalfF16c(values + i, count - i);
}

bool cpuHasF16c() {
    static const bool has = __builtin_cpu_supports("f16c") && __builtin_cpu_supports("avx");
    return has;
}

std::uint16_t halfBits(float value);
float halfValue(std::uint16_t bits);

__attribute__((target("avx,f16c"))) void floatsToHalvesF16c(const float* values, std::uint16_t* halves,
                                                            std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(halves + i),
                         _mm256_cvtps_ph(_mm256_loadu_ps(values + i), _MM_FROUND_TO_NEAREST_INT));
    for (; i < count; ++i) halves[i] = halfBits(values[i]);
}

// Asks for the halves 4 KiB ahead, one cache line per 32: a long run of
// halves (a source row, a band of an intermediate) read from memory otherwise
// waited on each line, and a 4K look spent about a sixth of its time here.
__attribute__((target("avx,f16c"))) void halvesToFloatsF16c(const std::uint16_t* halves, float* values,
                                                            std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        if (i % 32 == 0) __builtin_prefetch(halves + i + 2048, 0, 3);
        _mm256_storeu_ps(values + i, _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(halves + i))));
    }
    for (; i < count; ++i) values[i] = halfValue(halves[i]);
}

// Eight halves a store once `halves` reaches 16-byte alignment; the values
// before and after go through the scalar coding, which gives the same bits.
__attribute__((target("avx,f16c"))) void streamFloatsToHalvesF16c(const float* values, std::uint16_t* halves,
                                                                  float* keep, std::size_t count) {
    std::size_t i = 0;
    for (; i < count && (reinterpret_cast<std::uintptr_t>(halves + i) & 15) != 0; ++i) {
        halves[i] = halfBits(values[i]);
        if (keep) keep[i] = halfValue(halves[i]);
    }
    for (; i + 8 <= count; i += 8) {
        const __m128i half = _mm256_cvtps_ph(_mm256_loadu_ps(values + i), _MM_FROUND_TO_NEAREST_INT);
        _mm_stream_si128(reinterpret_cast<__m128i*>(halves + i), half);
        if (keep) _mm256_storeu_ps(keep + i, _mm256_cvtph_ps(half));
    }
    for (; i < count; ++i) {
        halves[i] = halfBits(values[i]);
        if (keep) keep[i] = halfValue(halves[i]);
    }
}
#endif

// The half nearest a float, as F16C codes it: NaN keeps its sign and the top
// of its payload, and stays a quiet NaN.
std::uint16_t halfBits(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(roundToHalf(value));
    const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
    if (magnitude > 0x7f800000u) return static_cast<std::uint16_t>(sign | 0x7E00u | ((magnitude >> 13) & 0x3FFu));
    if (magnitude == 0x7f800000u) return static_cast<std::uint16_t>(sign | 0x7C00u);
    const float absolute = std::bit_cast<float>(magnitude);
    if (absolute < kHalfSubnormalEnd) // multiples of 2^-24, exactly
        return static_cast<std::uint16_t>(sign | static_cast<std::uint16_t>(absolute * 16777216.0f));
    return static_cast<std::uint16_t>(sign | ((magnitude - (112u << 23)) >> 13));
}

float halfValue(std::uint16_t bits) {
    const std::uint32_t sign = static_cast<std::uint32_t>(bits & 0x8000u) << 16;
    const std::uint32_t exponent = (bits >> 10) & 0x1Fu;
    const std::uint32_t mantissa = bits & 0x3FFu;
    if (exponent == 0) {
        const float absolute = static_cast<float>(mantissa) * (1.0f / 16777216.0f);
        return std::bit_cast<float>(std::bit_cast<std::uint32_t>(absolute) | sign);
    }
    if (exponent == 0x1F) return std::bit_cast<float>(sign | 0x7f800000u | (mantissa << 13));
    return std::bit_cast<float>(sign | ((exponent + 112u) << 23) | (mantissa << 13));
}

float quantise8(float v) {
    const float c = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; // NaN goes to 0
    return std::nearbyint(c * 255.0f) * (1.0f / 255.0f);
}

} // namespace

float roundToHalf(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = bits & 0x80000000u;
    const std::uint32_t magnitude = bits ^ sign;
    const float absolute = std::bit_cast<float>(magnitude);
    if (magnitude >= 0x7f800000u) return value; // infinity and NaN pass
    if (absolute >= kHalfOverflow) return std::copysign(std::numeric_limits<float>::infinity(), value);
    if (absolute < kHalfSubnormalEnd) {
        // Half subnormals are multiples of 2^-24, the spacing of floats in [0.5, 1):
        // adding 0.5 rounds to that grid (ties to even), subtracting it is exact.
        const float rounded = (absolute + 0.5f) - 0.5f;
        return std::bit_cast<float>(std::bit_cast<std::uint32_t>(rounded) | sign);
    }
    // Keep 10 of the 23 mantissa bits, ties to even; a carry rolls into the exponent.
    std::uint32_t rounded = magnitude + 0x0FFFu + ((magnitude >> 13) & 1u);
    rounded &= 0xFFFFE000u;
    return std::bit_cast<float>(rounded | sign);
}

void roundToHalf(float* values, std::size_t floatCount) {
#if TW_HAVE_F16C_PATH
    if (cpuHasAvx512()) {
        roundToHalfAvx512(values, floatCount);
        return;
    }
    if (cpuHasF16c()) {
        roundToHalfF16c(values, floatCount);
        return;
    }
#endif
    roundToHalfPortable(values, floatCount);
}

void roundToFormat(float* rgba, std::size_t pixelCount, PixelFormat format) {
    switch (format) {
    case PixelFormat::unspecified:
    case PixelFormat::rgba32Float: return;
    case PixelFormat::rgba16Float: roundToHalf(rgba, pixelCount * 4); return;
    case PixelFormat::rgba8Unorm:
        for (std::size_t i = 0; i < pixelCount * 4; ++i) rgba[i] = quantise8(rgba[i]);
        return;
    case PixelFormat::r8Unorm:
        for (std::size_t p = 0; p < pixelCount; ++p) {
            float* px = rgba + p * 4;
            const float r = quantise8(px[0]);
            px[0] = px[1] = px[2] = r;
            px[3] = 1.0f;
        }
        return;
    }
}

void floatsToHalves(const float* values, std::uint16_t* halves, std::size_t count) {
#if TW_HAVE_F16C_PATH
    if (cpuHasF16c()) {
        floatsToHalvesF16c(values, halves, count);
        return;
    }
#endif
    for (std::size_t i = 0; i < count; ++i) halves[i] = halfBits(values[i]);
}

void halvesToFloats(const std::uint16_t* halves, float* values, std::size_t count) {
#if TW_HAVE_F16C_PATH
    if (cpuHasF16c()) {
        halvesToFloatsF16c(halves, values, count);
        return;
    }
#endif
    for (std::size_t i = 0; i < count; ++i) values[i] = halfValue(halves[i]);
}

void everyHalfAsPixels(float* rgba) {
    std::vector<std::uint16_t> halves(kHalfCount * 4);
    for (std::size_t h = 0; h < kHalfCount; ++h)
        std::fill_n(halves.begin() + static_cast<std::ptrdiff_t>(4 * h), 4, static_cast<std::uint16_t>(h));
    halvesToFloats(halves.data(), rgba, halves.size());
}

void floatsToHalvesStreamed(const float* values, std::uint16_t* halves, std::size_t count, float* keep) {
#if TW_HAVE_F16C_PATH
    if (cpuHasF16c()) {
        streamFloatsToHalvesF16c(values, halves, keep, count);
        return;
    }
#endif
    floatsToHalves(values, halves, count);
    if (keep) halvesToFloats(halves, keep, count);
}

void endStreamedStores() {
#if TW_HAVE_F16C_PATH
    _mm_sfence();
#endif
}

void roundToFormatStreamed(float* rgba, float* to, std::size_t pixelCount, PixelFormat format, float* keep) {
    const std::size_t floats = pixelCount * 4;
#if TW_HAVE_F16C_PATH
    if (format == PixelFormat::rgba16Float && cpuHasF16c()) {
        streamHalvesF16c(rgba, to, keep, floats);
        return;
    }
    roundToFormat(rgba, pixelCount, format);
    if (keep) std::memcpy(keep, rgba, floats * sizeof(float));
    if (cpuHasF16c()) {
        streamFloats(rgba, to, floats);
        return;
    }
#else
    roundToFormat(rgba, pixelCount, format);
    if (keep) std::memcpy(keep, rgba, floats * sizeof(float));
#endif
    std::memcpy(to, rgba, floats * sizeof(float));
}

} // namespace tw
