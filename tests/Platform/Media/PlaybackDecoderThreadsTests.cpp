#include "Platform/Media/PlaybackDecoderThreads.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace tw::test {
namespace {

constexpr std::size_t kUHD10Bit = 3840u * 2160u * 3u;      // 4:2:0, two bytes a sample
constexpr std::size_t kUHD8Bit = 3840u * 2160u * 3u / 2u;  // 4:2:0, one byte a sample
constexpr std::size_t kHD8Bit = 1920u * 1080u * 3u / 2u;

TEST(PlaybackDecoderThreads, FollowsThePicturesBudgetWithinTheDecodersOwnCount) {
    struct Case {
        const char* what;
        std::size_t pictureBytes;
        bool intraOnly;
        int cpus;
        int threads;
    };
    const Case cases[] = {
        {"4K 10-bit on 15 cores: eight pictures' worth, not sixteen", kUHD10Bit, false, 15, 8},
        {"8K 10-bit on 15 cores", 4 * kUHD10Bit, false, 15, 2},
        {"4K 8-bit on 15 cores keeps the decoder's own count", kUHD8Bit, false, 15, 16},
        {"1080p on 15 cores keeps the decoder's own count", kHD8Bit, false, 15, 16},
        {"4K 10-bit on 4 cores: the decoder's own count is lower", kUHD10Bit, false, 4, 5},
        {"intra-only 4K keeps the decoder's own count", kUHD10Bit, true, 15, 16},
        {"a picture past the whole budget still gets two", 400u << 20, false, 15, 2},
        {"one core: one thread, as the decoder takes it", kUHD10Bit, false, 1, 1},
        {"an unknown picture size keeps the decoder's own count", 0, false, 8, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(playbackDecoderThreads(c.pictureBytes, c.intraOnly, c.cpus), c.threads) << c.what;
}

} // namespace
} // namespace tw::test
