#pragma once

#include <cstring>

namespace tw::simd {

// Four floats in one SSE/NEON register (GCC and Clang vector extension): one RGBA pixel.
typedef float Float4 __attribute__((vector_size(16)));

inline Float4 load(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

inline Float4 splat(float s) { return Float4{s, s, s, s}; }

inline Float4 lerp(Float4 a, Float4 b, float t) { return a + (b - a) * t; }

} // namespace tw::simd
