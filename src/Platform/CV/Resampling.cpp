#include "Platform/CV/Resampling.h"

#include "Platform/Foundation/ThreadScratch.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tw::cvops {

namespace {

// Separable resampling by precomputed taps. OpenCV's resize cannot be split in
// bands (it maps its own input rectangle onto the output) and its Lanczos does
// not widen when shrinking, so the resampler is ours; OpenCV does the warps.
struct Taps {
    std::vector<int> first;      // first source index of each output coordinate
    std::vector<int> count;      // taps of each output coordinate
    std::vector<int> index;      // clamped source index, maxTaps per output coordinate
    std::vector<float> weight;   // normalised weights, maxTaps per output coordinate
    // Outputs 2p and 2p + 1's weights of tap k side by side, four lanes each,
    // at 8 (p maxTaps + k): a pair of outputs' products in one register.
    std::vector<float> pairWeight;
    int maxTaps = 0;
    // What they were made for: a band of the same columns takes them again.
    int kernel = -1, sourceLength = 0, outputLength = 0, start = 0, length = 0;
};

enum class Kernel { triangle, lanczos3 };

double kernelRadius(Kernel kernel) { return kernel == Kernel::triangle ? 1.0 : 3.0; }

double kernelValue(Kernel kernel, double x) {
    x = std::abs(x);
    if (kernel == Kernel::triangle) return std::max(0.0, 1.0 - x);
    if (x < 1e-9) return 1.0;
    if (x >= 3.0) return 0.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// Taps for output coordinates [start, start + length) of an axis resampled from
// `sourceLength` to `outputLength`.
void makeTaps(Taps& taps, Kernel kernel, int sourceLength, int outputLength, int start, int length) {
    if (taps.kernel == static_cast<int>(kernel) && taps.sourceLength == sourceLength &&
        taps.outputLength == outputLength && taps.start == start && taps.length == length)
        return;
    const double scale = static_cast<double>(outputLength) / sourceLength;
    const double widen = kernel == Kernel::lanczos3 ? std::max(1.0, 1.0 / scale) : 1.0;
    const double support = kernelRadius(kernel) * widen;
    taps.maxTaps = static_cast<int>(std::ceil(support * 2.0)) + 1;
    taps.first.assign(static_cast<std::size_t>(length), 0);
    taps.count.assign(static_cast<std::size_t>(length), 0);
    taps.index.assign(static_cast<std::size_t>(length * taps.maxTaps), 0);
    taps.weight.assign(static_cast<std::size_t>(length * taps.maxTaps), 0.0f);
    for (int o = 0; o < length; ++o) {
        const double centre = (start + o + 0.5) / scale - 0.5;
        const int first = static_cast<int>(std::ceil(centre - support));
        const int last = std::min(static_cast<int>(std::floor(centre + support)), first + taps.maxTaps - 1);
        double sum = 0.0;
        const std::size_t base = static_cast<std::size_t>(o * taps.maxTaps);
        for (int j = first; j <= last; ++j) {
            const double w = kernelValue(kernel, (j - centre) / widen);
            taps.index[base + static_cast<std::size_t>(j - first)] = std::clamp(j, 0, sourceLength - 1);
            taps.weight[base + static_cast<std::size_t>(j - first)] = static_cast<float>(w);
            sum += w;
        }
        for (int k = 0; k <= last - first; ++k)
            taps.weight[base + static_cast<std::size_t>(k)] = static_cast<float>(taps.weight[base + static_cast<std::size_t>(k)] / sum);
        taps.first[static_cast<std::size_t>(o)] = first;
        taps.count[static_cast<std::size_t>(o)] = last - first + 1;
    }
    taps.pairWeight.assign(static_cast<std::size_t>(length / 2 * taps.maxTaps) * 8, 0.0f);
    for (int p = 0; p < length / 2; ++p)
        for (int k = 0; k < taps.maxTaps; ++k)
            for (int half = 0; half < 2; ++half)
                std::fill_n(taps.pairWeight.begin() + 8 * (p * taps.maxTaps + k) + 4 * half, 4,
                            taps.weight[static_cast<std::size_t>((2 * p + half) * taps.maxTaps + k)]);
    taps.kernel = static_cast<int>(kernel);
    taps.sourceLength = sourceLength;
    taps.outputLength = outputLength;
    taps.start = start;
    taps.length = length;
}

// Four floats (a pixel's channels, or four of a row) in one register, GCC's
// vector extension (SSE on x86-64). Each lane does what the scalar code did
// with its float, in the same order, so the sums are the same floats.
typedef float Lanes4 __attribute__((vector_size(16)));

Lanes4 loadLanes(const float* p) {
    Lanes4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void storeLanes(float* p, Lanes4 v) { std::memcpy(p, &v, sizeof v); }

void clearRegion(OutputRegion region) {
    for (int row = 0; row < region.height; ++row) {
        float* out = region.data + static_cast<std::size_t>(row) * region.rowStride;
        std::fill(out, out + static_cast<std::size_t>(region.width) * 4, 0.0f);
    }
}

// The lowest and highest source index the taps weigh (0 and 0 when none does).
std::pair<int, int> weighedRange(const Taps& taps, int sourceLength) {
    int low = sourceLength, high = -1;
    for (std::size_t i = 0; i < taps.index.size(); ++i) {
        if (taps.weight[i] == 0.0f) continue;
        low = std::min(low, taps.index[i]);
        high = std::max(high, taps.index[i]);
    }
    if (high < low) low = high = 0;
    return {low, high};
}

// Which source indices in [low, high] some tap weighs: an exact shrink by an
// odd whole factor (a 4K frame to 1280x720) weighs one row in three, and a
// row no tap weighs adds nothing to any sum.
void markWeighed(const Taps& taps, int low, int high, std::vector<unsigned char>& weighed) {
    weighed.assign(static_cast<std::size_t>(high - low + 1), 0);
    for (std::size_t i = 0; i < taps.index.size(); ++i)
        if (taps.weight[i] != 0.0f && taps.index[i] >= low && taps.index[i] <= high)
            weighed[static_cast<std::size_t>(taps.index[i] - low)] = 1;
}

#if defined(__x86_64__)
bool resamplerUsesAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2") && std::getenv("TINTWELL_DISABLE_AVX2") == nullptr;
    return avx2;
}

// A row's horizontal sums two outputs a register, for each pair of outputs
// with as many taps: lane for lane the portable loop's multiplies and adds
// (the target has no fused multiply-add), so the same floats. A pair whose
// outputs have different counts of taps takes them one at a time.
__attribute__((target("avx2"))) void horizontalPairsAvx2(const Taps& columns, const float* in, float* out, int count) {
    for (int p = 0; p < count / 2; ++p) {
        const std::size_t o = 2 * static_cast<std::size_t>(p);
        const int taps = columns.count[o];
        if (columns.count[o + 1] != taps) {
            for (std::size_t half = o; half < o + 2; ++half) {
                const std::size_t base = half * static_cast<std::size_t>(columns.maxTaps);
                __m128 sum = _mm_setzero_ps();
                for (int k = 0; k < columns.count[half]; ++k)
                    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_loadu_ps(in + static_cast<std::size_t>(columns.index[base + static_cast<std::size_t>(k)]) * 4),
                                                     _mm_set1_ps(columns.weight[base + static_cast<std::size_t>(k)])));
                _mm_storeu_ps(out + half * 4, sum);
            }
            continue;
        }
        const int* first = columns.index.data() + o * static_cast<std::size_t>(columns.maxTaps);
        const int* second = first + columns.maxTaps;
        const float* weights = columns.pairWeight.data() + 8 * static_cast<std::size_t>(p) * static_cast<std::size_t>(columns.maxTaps);
        __m256 sum = _mm256_setzero_ps();
        for (int k = 0; k < taps; ++k) {
            const __m256 pixels = _mm256_insertf128_ps(
                _mm256_castps128_ps256(_mm_loadu_ps(in + static_cast<std::size_t>(first[k]) * 4)),
                _mm_loadu_ps(in + static_cast<std::size_t>(second[k]) * 4), 1);
            sum = _mm256_add_ps(sum, _mm256_mul_ps(pixels, _mm256_loadu_ps(weights + 8 * k)));
        }
        _mm256_storeu_ps(out + o * 4, sum);
    }
}

// The vertical sums sixteen floats at a time, the same way.
__attribute__((target("avx2"))) std::size_t verticalAvx2(const float* const* tapRows, const float* tapWeights,
                                                         std::size_t taps, float* out, std::size_t floats) {
    std::size_t i = 0;
    for (; i + 16 <= floats; i += 16) {
        __m256 first = _mm256_setzero_ps(), second = _mm256_setzero_ps();
        for (std::size_t k = 0; k < taps; ++k) {
            const __m256 w = _mm256_set1_ps(tapWeights[k]);
            first = _mm256_add_ps(first, _mm256_mul_ps(_mm256_loadu_ps(tapRows[k] + i), w));
            second = _mm256_add_ps(second, _mm256_mul_ps(_mm256_loadu_ps(tapRows[k] + i + 8), w));
        }
        _mm256_storeu_ps(out + i, first);
        _mm256_storeu_ps(out + i + 8, second);
    }
    return i;
}
#endif

struct SourceSize {
    int width = 0, height = 0;
};

// `rowOf(y)` gives source row y as floats, 4 a pixel: a row of the source
// itself, or one turned into floats for its sums just before them.
template <typename RowOf>
void resampleSeparable(Kernel kernel, SourceSize source, RowOf rowOf, OutputRegion region, int outputWidth,
                       int outputHeight) {
    if (region.width <= 0 || region.height <= 0) return;
    if (source.width <= 0 || source.height <= 0) return clearRegion(region);
    thread_local ThreadScratch<Taps> columnsKept;
    Taps& columns = *columnsKept;
    thread_local ThreadScratch<Taps> rowsKept;
    Taps& rows = *rowsKept;
    thread_local ThreadScratch<std::vector<float>> horizontalKept;
    std::vector<float>& horizontal = *horizontalKept;
    // Every band of a resampling has the same columns: their taps are made once per thread.
    makeTaps(columns, kernel, source.width, outputWidth, region.x, region.width);
    makeTaps(rows, kernel, source.height, outputHeight, region.y, region.height);

    // Source rows the region needs, resampled horizontally once each.
    const auto [lowRow, highRow] = weighedRange(rows, source.height);
    thread_local ThreadScratch<std::vector<unsigned char>> weighedKept;
    std::vector<unsigned char>& weighed = *weighedKept;
    markWeighed(rows, lowRow, highRow, weighed);
    const std::size_t rowFloats = static_cast<std::size_t>(region.width) * 4;
    // Every sum starts at zero and adds its taps in order, in a register
    // rather than in memory: the same floats, without the stores and reloads
    // of every partial sum.
    horizontal.resize(rowFloats * static_cast<std::size_t>(highRow - lowRow + 1));
    for (int sy = lowRow; sy <= highRow; ++sy) {
        if (!weighed[static_cast<std::size_t>(sy - lowRow)]) continue; // no output row reads it
        const float* in = rowOf(sy);
        float* out = horizontal.data() + rowFloats * static_cast<std::size_t>(sy - lowRow);
        int o = 0;
#if defined(__x86_64__)
        if (resamplerUsesAvx2()) {
            horizontalPairsAvx2(columns, in, out, region.width);
            o = region.width / 2 * 2;
        }
#endif
        for (; o < region.width; ++o) {
            const std::size_t base = static_cast<std::size_t>(o * columns.maxTaps);
            Lanes4 sum{0.0f, 0.0f, 0.0f, 0.0f};
            for (int k = 0; k < columns.count[static_cast<std::size_t>(o)]; ++k)
                sum += loadLanes(in + static_cast<std::size_t>(columns.index[base + static_cast<std::size_t>(k)]) * 4) *
                       columns.weight[base + static_cast<std::size_t>(k)];
            storeLanes(out + static_cast<std::size_t>(o) * 4, sum);
        }
    }
    thread_local ThreadScratch<std::vector<const float*>> tapRowsKept;
    std::vector<const float*>& tapRows = *tapRowsKept;
    thread_local ThreadScratch<std::vector<float>> tapWeightsKept;
    std::vector<float>& tapWeights = *tapWeightsKept;
    tapRows.resize(static_cast<std::size_t>(rows.maxTaps));
    tapWeights.resize(static_cast<std::size_t>(rows.maxTaps));
    for (int o = 0; o < region.height; ++o) {
        float* out = region.data + static_cast<std::size_t>(o) * region.rowStride;
        const std::size_t base = static_cast<std::size_t>(o * rows.maxTaps);
        std::size_t taps = 0;
        for (int k = 0; k < rows.count[static_cast<std::size_t>(o)]; ++k) {
            const float w = rows.weight[base + static_cast<std::size_t>(k)];
            if (w == 0.0f) continue;
            const int row = rows.index[base + static_cast<std::size_t>(k)] - lowRow;
            tapRows[taps] = horizontal.data() + rowFloats * static_cast<std::size_t>(row);
            tapWeights[taps++] = w;
        }
        // Two pixels at a time, a register each (rows hold whole pixels).
        std::size_t i = 0;
#if defined(__x86_64__)
        if (resamplerUsesAvx2()) i = verticalAvx2(tapRows.data(), tapWeights.data(), taps, out, rowFloats);
#endif
        for (; i + 8 <= rowFloats; i += 8) {
            Lanes4 first{}, second{};
            for (std::size_t k = 0; k < taps; ++k) {
                first += loadLanes(tapRows[k] + i) * tapWeights[k];
                second += loadLanes(tapRows[k] + i + 4) * tapWeights[k];
            }
            storeLanes(out + i, first);
            storeLanes(out + i + 4, second);
        }
        for (; i < rowFloats; i += 4) {
            Lanes4 sum{};
            for (std::size_t k = 0; k < taps; ++k) sum += loadLanes(tapRows[k] + i) * tapWeights[k];
            storeLanes(out + i, sum);
        }
    }
}

void resampleSeparable(Kernel kernel, ConstFloatImageView source, OutputRegion region, int outputWidth,
                       int outputHeight) {
    resampleSeparable(
        kernel, {source.width, source.height},
        [&](int y) { return source.data + static_cast<std::size_t>(y) * source.rowStride; }, region, outputWidth,
        outputHeight);
}

int interpolationFlag(Interpolation interpolation) {
    switch (interpolation) {
    case Interpolation::bilinear: return cv::INTER_LINEAR;
    case Interpolation::bicubic: return cv::INTER_CUBIC;
    case Interpolation::lanczos4: return cv::INTER_LANCZOS4;
    }
    return cv::INTER_LINEAR;
}

} // namespace

void resampleBilinear(ConstFloatImageView source, OutputRegion region, int outputWidth, int outputHeight) {
    resampleSeparable(Kernel::triangle, source, region, outputWidth, outputHeight);
}

// One row at a time, in a line that stays in cache: a band's rows turned into
// floats whole (a half-size 4K glow's 33 MB for its quarter-size reduction)
// went out to memory and back before their sums read them.
void resampleBilinear(ConstHalfImageView source, OutputRegion region, int outputWidth, int outputHeight,
                      HalvesToFloats toFloats) {
    thread_local ThreadScratch<std::vector<float>> rowKept;
    std::vector<float>& row = *rowKept;
    const std::size_t floats = static_cast<std::size_t>(std::max(source.width, 0)) * 4;
    if (row.size() < floats) row.resize(floats);
    resampleSeparable(
        Kernel::triangle, {source.width, source.height},
        [&](int y) {
            toFloats(source.data + static_cast<std::size_t>(y) * source.rowStride, row.data(), floats);
            return static_cast<const float*>(row.data());
        },
        region, outputWidth, outputHeight);
}

void bilinearSourceRows(int sourceHeight, int outputHeight, int firstRow, int rowCount,
                        std::vector<std::pair<int, int>>& runs) {
    runs.clear();
    if (sourceHeight <= 0 || outputHeight <= 0 || rowCount <= 0) return;
    thread_local ThreadScratch<Taps> rowsKept;
    Taps& rows = *rowsKept;
    thread_local ThreadScratch<std::vector<unsigned char>> weighedKept;
    std::vector<unsigned char>& weighed = *weighedKept;
    makeTaps(rows, Kernel::triangle, sourceHeight, outputHeight, firstRow, rowCount);
    const auto [low, high] = weighedRange(rows, sourceHeight);
    markWeighed(rows, low, high, weighed);
    for (int y = low; y <= high; ++y) {
        if (!weighed[static_cast<std::size_t>(y - low)]) continue;
        if (!runs.empty() && runs.back().second == y) ++runs.back().second;
        else runs.emplace_back(y, y + 1);
    }
}

void resampleLanczos(ConstFloatImageView source, OutputRegion region, int outputWidth, int outputHeight) {
    resampleSeparable(Kernel::lanczos3, source, region, outputWidth, outputHeight);
}

void resampleLanczos(int sourceWidth, int sourceHeight, const SourceRows& rowOf, OutputRegion region, int outputWidth,
                     int outputHeight) {
    resampleSeparable(Kernel::lanczos3, {sourceWidth, sourceHeight}, rowOf, region, outputWidth, outputHeight);
}

void warpPerspective(ConstFloatImageView source, OutputRegion region, const Homography& outputToSource,
                     Interpolation interpolation, EdgeMode edges) {
    if (region.width <= 0 || region.height <= 0) return;
    if (source.width <= 0 || source.height <= 0) return clearRegion(region);
    const cv::Mat whole(source.height, source.width, CV_32FC4, const_cast<float*>(source.data),
                        source.rowStride * sizeof(float));
    cv::Mat out(region.height, region.width, CV_32FC4, region.data, region.rowStride * sizeof(float));
    // Region-local positions shifted to whole-output positions before the homography.
    const auto& m = outputToSource;
    cv::Matx33d local(m[0], m[1], m[0] * region.x + m[1] * region.y + m[2],
                      m[3], m[4], m[3] * region.x + m[4] * region.y + m[5],
                      m[6], m[7], m[6] * region.x + m[7] * region.y + m[8]);
    const int border = edges == EdgeMode::clamp ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT;
    cv::warpPerspective(whole, out, cv::Mat(local), out.size(), interpolationFlag(interpolation) | cv::WARP_INVERSE_MAP,
                        border, cv::Scalar::all(0));
}

} // namespace tw::cvops
