#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Media/MediaFramePool.h"
#include "Platform/Media/MediaReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace tw::test {
namespace {

const std::uint8_t* storageOf(const MediaPixelBuffer& frame) { return frame.planes[0].data(); }

void fill(MediaPixelBuffer& frame, std::uint8_t value) {
    for (auto& plane : frame.planes) std::fill(plane.begin(), plane.end(), value);
}

bool allEqual(const MediaPixelBuffer& frame, std::uint8_t value) {
    return std::all_of(frame.planes.begin(), frame.planes.end(), [&](const auto& plane) {
        return std::all_of(plane.begin(), plane.end(), [&](std::uint8_t b) { return b == value; });
    });
}

TEST(MediaFramePool, ReusesASpentFrameOfTheSameShapeOnly) {
    MediaFramePool pool;
    MediaPixelBuffer first = pool.acquire(MediaPixelFormat::yuv420p10, 64, 32);
    ASSERT_TRUE(first.hasTightLayout());
    first.colorTags.fullRange = true;
    const std::uint8_t* storage = storageOf(first);
    pool.recycle(std::move(first));

    const MediaPixelBuffer other = pool.acquire(MediaPixelFormat::yuv420p, 64, 32);
    EXPECT_NE(storageOf(other), storage);
    EXPECT_TRUE(allEqual(other, 0)); // a fresh frame is still zero-filled

    const MediaPixelBuffer again = pool.acquire(MediaPixelFormat::yuv420p10, 64, 32);
    EXPECT_EQ(storageOf(again), storage);
    EXPECT_TRUE(again.hasTightLayout());
    EXPECT_FALSE(again.colorTags.fullRange.has_value()); // no tags left over from the spent frame
    EXPECT_EQ(pool.idleCount(), 0u);
}

TEST(MediaFramePool, NeverHandsOutAFrameStillInUse) {
    MediaFramePool pool;
    MediaPixelBuffer spent = pool.acquire(MediaPixelFormat::nv12, 32, 16);
    MediaPixelBuffer live = pool.acquire(MediaPixelFormat::nv12, 32, 16);
    ASSERT_NE(storageOf(spent), storageOf(live));
    fill(live, 7);
    const std::uint8_t* spentStorage = storageOf(spent);
    pool.recycle(std::move(spent));

    MediaPixelBuffer reused = pool.acquire(MediaPixelFormat::nv12, 32, 16);
    MediaPixelBuffer fresh = pool.acquire(MediaPixelFormat::nv12, 32, 16);
    EXPECT_EQ(storageOf(reused), spentStorage);
    EXPECT_NE(storageOf(fresh), storageOf(live));
    fill(reused, 1), fill(fresh, 2);
    EXPECT_TRUE(allEqual(live, 7));

    // A copy kept by the caller has its own planes: recycling the original leaves it intact.
    MediaPixelBuffer original = pool.acquire(MediaPixelFormat::nv12, 32, 16);
    fill(original, 9);
    const MediaPixelBuffer copy = original;
    pool.recycle(std::move(original));
    MediaPixelBuffer next = pool.acquire(MediaPixelFormat::nv12, 32, 16);
    fill(next, 3);
    EXPECT_TRUE(allEqual(copy, 9));
}

TEST(MediaFramePool, KeepsOnlyTightFramesUpToItsCapacity) {
    MediaFramePool pool(2);
    for (int i = 0; i < 3; ++i) pool.recycle(MediaPixelBuffer::make(MediaPixelFormat::bgra8, 8, 8));
    EXPECT_EQ(pool.idleCount(), 2u);

    MediaFramePool strict;
    MediaPixelBuffer padded = MediaPixelBuffer::make(MediaPixelFormat::bgra8, 8, 8);
    padded.strides[0] += 16;
    padded.planes[0].resize(padded.strides[0] * 8);
    MediaPixelBuffer cut = MediaPixelBuffer::make(MediaPixelFormat::yuv420p, 8, 8);
    cut.planes[2].pop_back();
    strict.recycle(std::move(padded));
    strict.recycle(std::move(cut));
    strict.recycle(MediaPixelBuffer{});
    EXPECT_EQ(strict.idleCount(), 0u);
}

TEST(MediaFramePool, EachThreadOwnsTheFrameItWasGiven) {
    MediaFramePool pool(4);
    std::vector<std::jthread> threads;
    std::vector<int> faults(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, &faults, t] {
            for (int i = 0; i < 200; ++i) {
                MediaPixelBuffer frame = pool.acquire(MediaPixelFormat::yuv420p, 16, 16);
                const auto mark = static_cast<std::uint8_t>(t + 1);
                fill(frame, mark);
                std::this_thread::yield();
                if (!allEqual(frame, mark)) ++faults[t];
                pool.recycle(std::move(frame));
            }
        });
    }
    threads.clear();
    EXPECT_EQ(faults, std::vector<int>(4, 0));
}

class ReaderRecycling : public MediaTest {};

TEST_F(ReaderRecycling, ARecycledFrameIsWhollyOverwrittenByTheNextOne) {
    ClipSpec recipe;
    recipe.frameCount = 6;
    const auto path = file("recycled.mov");
    ASSERT_TRUE(writeClip(path, recipe));
    const auto asset = Asset::open(path);
    ASSERT_TRUE(asset);
    const int track = asset->tracks(MediaType::video).at(0).trackID;
    const auto frames = [&](bool recycle) {
        auto reader = MediaReader::make(*asset);
        auto output = (*reader)->addVideoOutput(track, VideoOutputSettings{MediaPixelFormat::yuv420p});
        EXPECT_TRUE((*reader)->startReading());
        std::vector<MediaPixelBuffer> seen;
        while (auto frame = (*output)->copyNextFrame()) {
            seen.push_back(frame->pixels);
            if (!recycle) continue;
            fill(frame->pixels, 0xA5); // stale bytes a partial write would leave behind
            (*output)->recycle(std::move(frame->pixels));
        }
        return seen;
    };
    const auto fresh = frames(false);
    const auto recycled = frames(true);
    ASSERT_EQ(recycled.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(readFrameIndex(recycled[i]), static_cast<int>(i));
        EXPECT_EQ(recycled[i].planes, fresh[i].planes) << "frame " << i;
        EXPECT_EQ(recycled[i].colorTags, fresh[i].colorTags) << "frame " << i;
    }
}

} // namespace
} // namespace tw::test
