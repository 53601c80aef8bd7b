#include "Platform/Image/BuiltinAdjustmentKernels.h"
#include "Platform/Image/KernelParamAccess.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/ToneMath.h"
#include "Rendering/Adjustments/AdjustmentKernels.h"

#include <array>
#include <cmath>

namespace tw {

namespace {

// Stops of red gain (and of blue cut) at temperature 1: the same slope as the
// log-footage temperature compensation (0.3 stop per 4500 K).
constexpr float kStopsPerUnit = 0.3f;

// White balance. "row0" ... "row2" are the rows of the tint matrix, with the
// largest row sum s in row0.w; "params" = (temperature, tint applies, 0, 0).
//   1. When the tint applies: rgb = M rgb / s. Dividing by s keeps white at or
//      below its own brightest channel, so a tint never pushes white past 1.
//   2. Temperature t (-1 ... 1, positive warmer): red times 2^(0.3 t), blue times
//      2^(-0.3 t), both divided by the Rec.709 luminance of those gains, so a
//      grey keeps its luminance while it turns warmer or cooler.
// Both steps fold into one 3x3 matrix per span. Alpha kept.
std::array<Float4, 3> whiteBalanceColumns(const KernelParams& params) {
    const Float4 row0 = paramOr(params, "row0", Float4{1, 0, 0, 1});
    const Float4 row1 = paramOr(params, "row1", Float4{0, 1, 0, 0});
    const Float4 row2 = paramOr(params, "row2", Float4{0, 0, 1, 0});
    const Float4 p = paramOr(params, "params", Float4{0, 0, 0, 0});

    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    if (p[1] > 0.5f) {
        const float s = row0[3];
        const float norm = (std::isfinite(s) && s > 1e-6f) ? 1.0f / s : 1.0f;
        const Float4* rows[3] = {&row0, &row1, &row2};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m[r][c] = (*rows[r])[static_cast<std::size_t>(c)] * norm;
    }
    const float t = std::isfinite(p[0]) ? p[0] : 0.0f;
    const float red = tone::fastExp2(kStopsPerUnit * t), blue = tone::fastExp2(-kStopsPerUnit * t);
    const float keep = 1.0f / (tone::kLumaR * red + tone::kLumaG + tone::kLumaB * blue);
    const float gains[3] = {red * keep, keep, blue * keep};

    std::array<Float4, 3> columns;
    for (std::size_t c = 0; c < 3; ++c)
        columns[c] = Float4{gains[0] * m[0][c], gains[1] * m[1][c], gains[2] * m[2][c], 0.0f};
    return columns;
}

void whiteBalanceSpan(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                      const void*) {
    matrix3Pixels(whiteBalanceColumns(params), in[0], out, count);
}

bool whiteBalanceBlocks(const float* const* in, float* out, int count, int, int, ImageSize, const KernelParams& params,
                        const void*) {
    matrix3Blocks(whiteBalanceColumns(params), in[0], out, count);
    return true;
}

} // namespace

void registerWhiteBalanceKernel(KernelRegistry& registry) {
    registry.registerPointKernel(kernel::whiteBalance, whiteBalanceSpan, {whiteBalanceBlocks, true});
}

} // namespace tw
