#include "App/DI/QtAudioSink.h"
#include "App/DI/SoundQueue.h"

#include "TestApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

namespace tw {
namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> counting(std::size_t n, std::uint8_t from = 0) {
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), from);
    return bytes;
}

// Pushes on a thread of its own, as the player's audio thread does.
struct Writer {
    Writer(SoundQueue& queue, std::vector<std::uint8_t> bytes)
        : thread([&queue, bytes = std::move(bytes), this] {
              queue.push(bytes);
              done = true;
          }) {}
    ~Writer() { thread.join(); }
    bool finishesWithin(std::chrono::milliseconds limit) const {
        for (auto waited = 0ms; waited < limit; waited += 5ms) {
            if (done) return true;
            std::this_thread::sleep_for(5ms);
        }
        return done.load();
    }
    std::atomic<bool> done = false;
    std::thread thread;
};

TEST(SoundQueue, AFullQueueHoldsTheWriterAndGivesWholeFramesInOrder) {
    SoundQueue queue;
    queue.reset(8, 4);  // two stereo 16-bit frames
    Writer writer(queue, counting(20));
    EXPECT_FALSE(writer.finishesWithin(50ms)) << "the writer did not wait for room";
    std::vector<std::uint8_t> got, chunk(6);
    while (got.size() < 20) {
        const std::size_t taken = queue.pop(chunk);
        EXPECT_EQ(taken % 4, 0u) << "part of a frame";
        got.insert(got.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(taken));
        if (taken == 0) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(writer.finishesWithin(1s));
    EXPECT_EQ(got, counting(20));
}

// A seek or the end of the sound must free a writer the device no longer drains.
TEST(SoundQueue, ClearingOrClosingFreesABlockedWriterAndDropsWhatItHeld) {
    for (bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "close" : "clear");
        SoundQueue queue;
        queue.reset(8, 4);
        {
            Writer writer(queue, counting(40));
            ASSERT_FALSE(writer.finishesWithin(30ms));
            closing ? queue.close() : queue.clear();
            EXPECT_TRUE(writer.finishesWithin(1s));
        }
        EXPECT_EQ(queue.size(), 0u);
        Writer after(queue, counting(4, 100));
        EXPECT_TRUE(after.finishesWithin(1s));
        EXPECT_EQ(queue.size(), closing ? 0u : 4u) << "a closed queue turns writes away; a cleared one takes them";
    }
}

using test::application;

// With or without a sound device here, a write never outlives close().
TEST(QtAudioSink, AWriteReturnsOnceTheSinkCloses) {
    application();
    QtAudioSink sink;
    const AudioFormat format{48000, 2, AudioSampleFormat::float32};
    const bool opened = sink.open(format);
    AudioSampleBuffer second;
    second.sampleRate = format.sampleRate;
    second.channelCount = format.channelCount;
    second.data.resize(48000 * 8);
    std::atomic<bool> written = false;
    std::thread writer([&] {
        sink.write(second);
        written = true;
    });
    std::this_thread::sleep_for(50ms);
    if (opened) {
        EXPECT_FALSE(written) << "a second of sound went to the device at once";
        sink.pause();
        sink.flush();
    }
    sink.close();
    writer.join();
    EXPECT_TRUE(written);
}

} // namespace
} // namespace tw
