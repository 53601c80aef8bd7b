#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tw {

namespace {

constexpr float kMaxIntensity = 10.0f;
constexpr int kBands = 40;               // horizontal tear bands over the height
constexpr float kTearWidth = 0.06f;      // largest band shift, a fraction of the width
constexpr float kSplitWidth = 0.006f;    // red/blue separation, a fraction of the width
constexpr float kScanlineDepth = 0.2f;   // darkening of every third row

// A fixed hash of a band index to [0, 1): the tears are the same on every frame
// and every render, so the look is stable while the slider is still.
float bandHash(std::uint32_t band, std::uint32_t salt) {
    std::uint32_t h = band * 0x9e3779b1u + salt;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// A horizontal read of one row at a fixed sub-pixel offset: the offset is the
// same for every pixel of a row, so its whole and fractional parts are found
// once and each pixel is one lerp of two neighbours (edges clamped).
struct ShiftedRead {
    int whole = 0;
    float fraction = 0;

    explicit ShiftedRead(float offset) {
        const float f = std::floor(offset); // |offset| stays below a few image widths
        whole = static_cast<int>(f);
        fraction = offset - f;
    }

    float at(const float* row, int width, int x, int channel) const {
        const int a = std::clamp(x + whole, 0, width - 1), b = std::clamp(x + whole + 1, 0, width - 1);
        const float left = row[4 * a + channel], right = row[4 * b + channel];
        return left + (right - left) * fraction;
    }
};

// The TV look (glitch). "intensity" 0 ... 10, scaled to k = intensity / 10:
// - tears: the picture is cut into 40 bands; a band torn (one in four at full
//   strength) is shifted sideways by up to 3 % of the width;
// - colour split: red is read from k * 0.6 % of the width to the right, blue as
//   far to the left, green and alpha in place;
// - scanlines: every third row darkened by k * 20 %.
// Reads are linear between neighbours with clamped edges; offsets stay finite
// since k is clamped to 0...1 (a non-finite intensity counts as 0). The output
// has the input's size (a unary filter), so rows map one to one.
void tvRegion(std::span<const KernelInput> in, float* out, std::size_t outRowStride, KernelRegion region,
              ImageSize size, const KernelParams& params, const void*) {
    const float raw = paramOr(params, "intensity", 0.0f);
    const float k = std::isfinite(raw) ? std::clamp(raw / kMaxIntensity, 0.0f, 1.0f) : 0.0f;
    const KernelInput& source = in[0];
    const float width = static_cast<float>(size.width);
    const int bandHeight = std::max(size.height / kBands, 1);
    const float split = kSplitWidth * k * width;
    for (int row = 0; row < region.height; ++row) {
        const int y = region.y + row;
        const auto band = static_cast<std::uint32_t>(y / bandHeight);
        const bool torn = bandHash(band, 0x51u) < 0.25f * k;
        const float tear = torn ? (bandHash(band, 0xa7u) - 0.5f) * 2.0f * kTearWidth * k * width : 0.0f;
        const float scan = y % 3 == 2 ? 1.0f - kScanlineDepth * k : 1.0f;
        const ShiftedRead centre(tear), right(tear + split), left(tear - split);
        const float* line = source.rgba + static_cast<std::size_t>(std::clamp(y, 0, source.height - 1)) * source.rowStride;
        float* o = out + static_cast<std::size_t>(row) * outRowStride;
        for (int col = 0; col < region.width; ++col, o += 4) {
            const int x = region.x + col;
            o[0] = right.at(line, source.width, x, 0) * scan;
            o[1] = centre.at(line, source.width, x, 1) * scan;
            o[2] = left.at(line, source.width, x, 2) * scan;
            o[3] = centre.at(line, source.width, x, 3);
        }
    }
}

} // namespace

void registerTVKernel(KernelRegistry& registry) { registry.registerRegionKernel(kernel::tv, tvRegion); }

} // namespace tw
