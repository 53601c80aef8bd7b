#pragma once

// A point kernel's form over channel blocks against its RGBA form: the same
// floats bit for bit, for every count up to a few groups of eight (so each
// tail is reached), from a span's start that is not the row's, over values
// with NaN (quiet and signalling), infinities, -0, subnormals and values no
// half holds, with runs of opaque alpha and alpha 0 among them. A NaN only
// has to meet a NaN: where two meet in one operation, which one an x86
// instruction passes on follows the operand order the compiler chose for a
// commutative intrinsic, in either form. Header only: the test targets that
// include it link the image library.
#include "Platform/Image/ChannelBlocks.h"
#include "Platform/Image/CpuFeatures.h"
#include "Platform/Image/KernelRegistry.h"
#include "Platform/Image/PixelFormatRounding.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tw::test {

// Input `k` of `inputs`: pixels whose alpha is 1 for most pairs (k 0) or
// spread (other inputs), oddValues in every channel.
inline std::vector<float> blockFormInput(int k, int count) {
    std::mt19937 random(static_cast<unsigned>(11 + k));
    std::uniform_real_distribution<float> spread(-0.3f, 1.4f);
    std::vector<float> v(static_cast<std::size_t>(count) * 4);
    for (float& x : v) x = spread(random);
    for (int i = 0; i < count; ++i) {
        float& alpha = v[static_cast<std::size_t>(4 * i + 3)];
        if (k == 0) alpha = (i / 2) % 3 != 2 ? 1.0f : alpha;
        if (i % 7 == 5) alpha = 0.0f;
    }
    const float oddValues[] = {std::bit_cast<float>(0x7fc00001u), std::bit_cast<float>(0x7f800001u),
                              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              -0.0f, 1e-40f, -3e-39f, 70000.0f, 0.3f};
    for (std::size_t s = 0; s < std::size(oddValues); ++s) {
        v[(23 * s + 5 + 3 * static_cast<std::size_t>(k)) % v.size()] = oddValues[s];
        v[(37 * s + 14) % v.size()] = oddValues[s];
    }
    return v;
}

// From column `x` of row 321 of a 1000 x 700 output; with `halfInputs` every
// input value is one a half holds (as a node rounded to halves gives).
inline ::testing::AssertionResult blockFormMatches(const std::string& name, int inputCount, const KernelParams& params,
                                                   const void* payload, int x = 203, bool halfInputs = false) {
    constexpr int maxCount = 41;
    const KernelRegistry::Entry& entry = KernelRegistry::shared().entry(name);
    if (!entry.pointBlocks.kernel) return ::testing::AssertionFailure() << name << " has no block form";
    if (!cpuHasAvx2Fma()) return ::testing::AssertionSuccess(); // blocks run only with AVX2
    const ImageSize size{1000, 700};
    const int y = 321;
    for (int count = 1; count <= maxCount; ++count) {
        std::vector<std::vector<float>> rgba, blocks;
        std::vector<const float*> rgbaIn, blockIn;
        for (int k = 0; k < inputCount; ++k) {
            rgba.push_back(blockFormInput(k, count));
            if (halfInputs) roundToHalf(rgba.back().data(), rgba.back().size());
            blocks.emplace_back(blockFloats(count));
            blocksFromPixels(rgba.back().data(), blocks.back().data(), count);
        }
        for (int k = 0; k < inputCount; ++k) {
            rgbaIn.push_back(rgba[static_cast<std::size_t>(k)].data());
            blockIn.push_back(blocks[static_cast<std::size_t>(k)].data());
        }
        std::vector<float> expected(static_cast<std::size_t>(count) * 4), outBlocks(blockFloats(count)),
            actual(expected.size());
        entry.point(rgbaIn.data(), expected.data(), count, x, y, size, params, payload);
        if (!entry.pointBlocks.kernel(blockIn.data(), outBlocks.data(), count, x, y, size, params, payload))
            return ::testing::AssertionFailure() << name << " declined its blocks";
        pixelsFromBlocks(outBlocks.data(), actual.data(), count);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const bool same = std::isnan(expected[i])
                                  ? std::isnan(actual[i])
                                  : std::bit_cast<std::uint32_t>(expected[i]) == std::bit_cast<std::uint32_t>(actual[i]);
            if (!same)
                return ::testing::AssertionFailure() << name << ", " << count << " pixels: pixel " << i / 4 << " channel "
                                                     << i % 4 << " is " << actual[i] << " against " << expected[i];
            if (entry.pointBlocks.keepsAlpha && i % 4 == 3 &&
                std::bit_cast<std::uint32_t>(actual[i]) != std::bit_cast<std::uint32_t>(rgbaIn[0][i]))
                return ::testing::AssertionFailure() << name << " declares it keeps alpha but changed pixel " << i / 4;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace tw::test
