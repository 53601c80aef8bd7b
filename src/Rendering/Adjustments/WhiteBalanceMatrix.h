#pragma once

#include "Platform/Image/ImageTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace tw {

// What Core Image's temperature-and-tint filter does to pure red, green and
// blue, cached per (kelvin, tint). The white-balance filter and the local
// adjustments share the process-wide cache.
class WhiteBalanceMatrix {
public:
    // Three columns: column 0 is what pure red becomes.
    using Matrix = std::array<Float3, 3>;
    // (c0.x, c1.x, c2.x, s), (c0.y, c1.y, c2.y, 0), (c0.z, c1.z, c2.z, 0), s the largest row sum.
    using Rows = std::array<Float4, 3>;

    struct Key {
        std::int64_t kelvin = 0; // K * 100, to the nearest integer
        std::int64_t tint = 0;   // tint * 1000, to the nearest integer
        friend bool operator==(const Key&, const Key&) = default;
    };

    // The cache is emptied when a miss finds more entries than this.
    static constexpr std::size_t kMaxEntries = 512;

    WhiteBalanceMatrix() = default;
    WhiteBalanceMatrix(const WhiteBalanceMatrix&) = delete;
    WhiteBalanceMatrix& operator=(const WhiteBalanceMatrix&) = delete;

    static WhiteBalanceMatrix& shared();

    // Rounded halves away from zero; none when a value is not finite or its key
    // would not fit a signed 64-bit integer.
    static std::optional<Key> key(double kelvin, double tint);
    // Uncached: the filter with neutral (kelvin, tint) applied to the three
    // primaries. The identity when the filter yields nothing or any value it
    // gives is not finite.
    static Matrix probe(double kelvin, double tint);
    static Rows normalisedRows(const Matrix& matrix);
    static Matrix identity();

    // Cached. Values without a key give the identity and leave the cache alone.
    Matrix matrix(double kelvin, double tint);
    // The normalised rows of matrix(6500, tint).
    Rows tintRows(double tint);

    std::size_t cachedCount() const;

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    mutable std::mutex mutex_;
    std::unordered_map<Key, Matrix, KeyHash> cache_;
};

} // namespace tw
