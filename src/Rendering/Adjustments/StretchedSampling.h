#pragma once

#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/KernelSampling.h"
#include "Platform/Image/SimdFloat4.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tw {

// Bilinear reads of an input stretched over a larger or smaller output (pixel
// centres aligned, edges clamped), for region kernels that read a glow at
// another size. Column weights are the same on every row, so a kernel fills
// them once per region and each pixel costs two loads and three lerps.
struct StretchedColumn {
    std::uint32_t left = 0;  // float offset of the left sample in a row
    std::uint32_t right = 0; // float offset of the right sample
    float t = 0;             // weight of the right sample
};

struct StretchedRow {
    const float* top = nullptr;
    const float* bottom = nullptr;
    float t = 0; // weight of the bottom row
};

namespace stretched {

// Where output position i (of outputSize) falls in an input of inputSize:
// the lower index and the weight of the one above, both indices clamped.
inline void locate(int i, int inputSize, int outputSize, int& lower, int& upper, float& t) {
    const float s = (static_cast<float>(i) + 0.5f) * static_cast<float>(inputSize) / static_cast<float>(outputSize) - 0.5f;
    const float f = std::floor(s);
    t = s - f;
    const int base = static_cast<int>(f); // |f| is below the largest image side
    lower = std::clamp(base, 0, inputSize - 1);
    upper = std::clamp(base + 1, 0, inputSize - 1);
}

// The columns of output [x0, x0 + count), into `columns` (reused scratch).
inline void fillColumns(const KernelInput& input, int outputWidth, int x0, int count,
                        std::vector<StretchedColumn>& columns) {
    if (columns.size() < static_cast<std::size_t>(count)) columns.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        int lower = 0, upper = 0;
        float t = 0;
        locate(x0 + i, input.width, outputWidth, lower, upper, t);
        columns[static_cast<std::size_t>(i)] = {static_cast<std::uint32_t>(lower * 4), static_cast<std::uint32_t>(upper * 4), t};
    }
}

// A thread's columns kept between calls: every band of a region kernel's
// output has the same columns, so only the first band (or one of another
// output or input width) works them out; later bands take them as they are.
struct ColumnCache {
    std::vector<StretchedColumn> columns;
    int inputWidth = -1, outputWidth = -1, x0 = -1, count = -1;

    // True when the columns were made again (whatever derives from them is stale).
    bool fill(const KernelInput& input, int outputWidth_, int x0_, int count_) {
        if (input.width == inputWidth && outputWidth_ == outputWidth && x0_ == x0 && count_ == count) return false;
        fillColumns(input, outputWidth_, x0_, count_, columns);
        inputWidth = input.width;
        outputWidth = outputWidth_;
        x0 = x0_;
        count = count_;
        return true;
    }
};

inline StretchedRow row(const KernelInput& input, int outputHeight, int y) {
    int lower = 0, upper = 0;
    float t = 0;
    locate(y, input.height, outputHeight, lower, upper, t);
    return {input.rgba + static_cast<std::size_t>(lower) * input.rowStride,
            input.rgba + static_cast<std::size_t>(upper) * input.rowStride, t};
}

// The same for an input that may be kept as halves: its two rows are turned
// into floats in `rows` (reused scratch) first.
inline StretchedRow row(const KernelInput& input, int outputHeight, int y, std::vector<float>& rows) {
    if (!input.halves) return row(input, outputHeight, y);
    int lower = 0, upper = 0;
    float t = 0;
    locate(y, input.height, outputHeight, lower, upper, t);
    const auto floats = static_cast<std::size_t>(input.width) * 4;
    if (rows.size() < 2 * floats) rows.resize(2 * floats);
    return {rowPixels(input, 0, lower, input.width, rows.data()), rowPixels(input, 0, upper, input.width, rows.data() + floats),
            t};
}

// The input's row at output row y, blended vertically once for the whole row
// into `blended` (reused scratch), so each pixel of that output row then costs
// one horizontal lerp (sampleBlended): the same bilinear value, in the other
// order. `rows`: scratch for an input kept as halves (see row above).
inline const float* blendRow(const KernelInput& input, int outputHeight, int y, std::vector<float>& blended,
                             std::vector<float>& rows) {
    const StretchedRow r = row(input, outputHeight, y, rows);
    const auto floats = static_cast<std::size_t>(input.width) * 4;
    if (blended.size() < floats) blended.resize(floats);
    for (std::size_t i = 0; i < floats; i += 4)
        simd::store(blended.data() + i, simd::lerp(simd::load(r.top + i), simd::load(r.bottom + i), r.t));
    return blended.data();
}

inline simd::Float4 sampleBlended(const float* blendedRow, const StretchedColumn& c) {
    return simd::lerp(simd::load(blendedRow + c.left), simd::load(blendedRow + c.right), c.t);
}

inline simd::Float4 sample(const StretchedRow& r, const StretchedColumn& c) {
    const simd::Float4 upper = simd::lerp(simd::load(r.top + c.left), simd::load(r.top + c.right), c.t);
    const simd::Float4 lower = simd::lerp(simd::load(r.bottom + c.left), simd::load(r.bottom + c.right), c.t);
    return simd::lerp(upper, lower, r.t);
}

} // namespace stretched

} // namespace tw
