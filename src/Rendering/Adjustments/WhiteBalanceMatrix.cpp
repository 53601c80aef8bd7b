/*
 * Measures a colour filter as a 3x3 matrix by rendering pure red, green and blue through it, and
 * remembers the results. A lookup rounds its arguments to a key, searches under the lock, probes
 * on a miss and stores what it found. The kernel's rows come from the same path with the kelvin
 * fixed, followed by a transpose that also works out the divisor.
 */
#include "Rendering/Adjustments/WhiteBalanceMatrix.h"

#include "Platform/Image/CoreImageFilter.h"
#include "Platform/Image/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tw {

namespace {

constexpr double kNeutralKelvin = 6500.0;
// Below 2^63, so llround of a value inside it is defined.
constexpr double kLargestKey = 9.2e18;

std::optional<std::int64_t> roundedKey(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= kLargestKey) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(value));
}

// The probe's own context: exact floats, one thread (three pixels), kept for the process.
RenderContext& probeContext() {
    static const std::shared_ptr<RenderContext> context = RenderContext::create({PixelFormat::rgba32Float, 1});
    return *context;
}

} // namespace

std::size_t WhiteBalanceMatrix::KeyHash::operator()(const Key& key) const {
    const std::size_t a = std::hash<std::int64_t>{}(key.kelvin);
    const std::size_t b = std::hash<std::int64_t>{}(key.tint);
    // The shifted terms make the mix depend on order; a plain xor would give 0 for each key whose
    // two numbers are equal.
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

WhiteBalanceMatrix& WhiteBalanceMatrix::shared() {
    // Never destroyed: renders on other threads may use it while the process exits.
    static WhiteBalanceMatrix* cache = new WhiteBalanceMatrix();
    return *cache;
}

std::optional<WhiteBalanceMatrix::Key> WhiteBalanceMatrix::key(double kelvin, double tint) {
    // For example, 6500 K with tint 12.3456 gives (650000, 12346), so tints that round to the same
    // thousandth share one entry.
    const auto k = roundedKey(kelvin * 100.0);
    const auto t = roundedKey(tint * 1000.0);
    if (!k || !t) return std::nullopt;
    return Key{*k, *t};
}

WhiteBalanceMatrix::Matrix WhiteBalanceMatrix::identity() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

WhiteBalanceMatrix::Matrix WhiteBalanceMatrix::probe(double kelvin, double tint) {
    // Narrowing a double beyond the float range is undefined, so such values stop here.
    constexpr double kFloatLimit = 3.0e38;
    // Written as a negated less-than so that NaN, which fails each comparison, also ends up at the
    // identity.
    if (!(std::fabs(kelvin) < kFloatLimit) || !(std::fabs(tint) < kFloatLimit)) return identity();
    auto filter = CoreImageFilter::named("CITemperatureAndTint");
    if (!filter) return identity();
    filter->setValue("inputNeutral", Float2{static_cast<float>(kelvin), static_cast<float>(tint)});
    PixelBuffer primaries(3, 1);
    for (int i = 0; i < 3; ++i) {
        primaries.pixel(i, 0)[i] = 1.0f;
        primaries.pixel(i, 0)[3] = 1.0f;
    }
    const Image output = filter->outputImage(Image::fromPixels(std::move(primaries), true));
    if (!output) return identity();
    const PixelBuffer rendered = probeContext().render(output);
    // Three pixels of four channels make 12 floats; the size is checked before the pixel reads
    // below depend on it.
    if (rendered.rgba.size() != 12 ||
        !std::all_of(rendered.rgba.begin(), rendered.rgba.end(), [](float v) { return std::isfinite(v); }))
        return identity();
    Matrix m{};
    for (int column = 0; column < 3; ++column) {
        const float* p = rendered.pixel(column, 0);
        // The matrix is indexed column first, so m[0] is the colour that red became; alpha is
        // dropped.
        m[static_cast<std::size_t>(column)] = {p[0], p[1], p[2]};
    }
    return m;
}

WhiteBalanceMatrix::Rows WhiteBalanceMatrix::normalisedRows(const Matrix& m) {
    float s = m[0][0] + m[1][0] + m[2][0];
    for (std::size_t row = 1; row < 3; ++row) s = std::max(s, m[0][row] + m[1][row] + m[2][row]);
    return {{{m[0][0], m[1][0], m[2][0], s}, {m[0][1], m[1][1], m[2][1], 0.0f}, {m[0][2], m[1][2], m[2][2], 0.0f}}};
}

WhiteBalanceMatrix::Matrix WhiteBalanceMatrix::matrix(double kelvin, double tint) {
    const auto found = key(kelvin, tint);
    if (!found) return identity();
    {
        std::lock_guard lock(mutex_);
        // The matrix is returned by value while the lock is held, so another thread clearing the
        // cache cannot pull it away.
        if (auto hit = cache_.find(*found); hit != cache_.end()) return hit->second;
    }
    // Computed outside the lock: two threads missing the same key both probe, and the later store wins.
    const Matrix computed = probe(kelvin, tint);
    std::lock_guard lock(mutex_);
    // Checked before the insert, so the cache can reach 513 entries; the next miss empties it and
    // leaves just the new one.
    if (cache_.size() > kMaxEntries) cache_.clear();
    cache_.insert_or_assign(*found, computed);
    return computed;
}

WhiteBalanceMatrix::Rows WhiteBalanceMatrix::tintRows(double tint) {
    return normalisedRows(matrix(kNeutralKelvin, tint));
}

std::size_t WhiteBalanceMatrix::cachedCount() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

} // namespace tw
