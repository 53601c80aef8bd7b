#pragma once

#include "Platform/Image/ImageTypes.h"

#include <string>

namespace tw {

// Reads a named kernel parameter: the value when `params` holds `key` with type
// T, else `fallback`. A float parameter also accepts an int32 value (Core Image
// passes numbers loosely). Read parameters once per call, not per pixel.
template <class T>
T paramOr(const KernelParams& params, const std::string& key, T fallback) {
    const auto found = params.find(key);
    if (found == params.end()) return fallback;
    if (const T* value = std::get_if<T>(&found->second)) return *value;
    if constexpr (std::is_same_v<T, float>) {
        if (const auto* integer = std::get_if<std::int32_t>(&found->second)) return static_cast<float>(*integer);
    }
    return fallback;
}

} // namespace tw
