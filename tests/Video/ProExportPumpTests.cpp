/*
 * Runs runPump over in-memory sources and sinks and checks how each pump ends, how often its
 * finish callback fires, and how pumpsFailure turns several results into one verdict. Pumps that
 * belong to one export share a ReaderTeardownGate and a PumpHooks, while each has its own source
 * and sink. Where two pumps overlap, promises hold a read open, so the order of events does not
 * hang on timing. The progress test at the end uses no threads: it feeds frame numbers to
 * ProExportProgress and inspects the values reported.
 */
#include "Video/ProExportProgress.h"
#include "Video/ProExportPump.h"
#include "Video/ReaderTeardownGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace tw {
namespace {

// A reader whose status flips to `completed` as soon as one output drains,
// the way a reader that stops early would.
struct FakeReader {
    // Atomic because one pump's thread clears it while the other pump's hooks and source read it.
    std::atomic<bool> reading{true};
    std::atomic<int> cancels{0};
};

// The callbacks from sink() capture this, so the FakeSink has to outlive every pump that uses
// them. Appends are always accepted; a test that needs a refusal builds its own PumpSink.
struct FakeSink {
    std::atomic<int> appended{0};
    std::atomic<int> finishedCount{0};
    PumpSink<int> sink() {
        return {[this](int&&) {
                    ++appended;
                    return true;
                },
                [this] { ++finishedCount; }};
    }
};

// With a count of 5 the calls yield 0 to 4, and the sixth clears reading before it returns
// nullopt. A pump that sees the end therefore finds the reader already stopped. next and reader
// are held by reference and must outlive the source.
PumpSource<int> countingSource(int count, std::atomic<int>& next, FakeReader& reader) {
    return {[count, &next, &reader]() -> std::optional<int> {
                int value = next++;
                if (value >= count) {
                    reader.reading = false;
                    return std::nullopt;
                }
                return value;
            },
            [] { return true; }};
}

TEST(ProExportPumpTest, CancelDuringAReadDefersTheTeardownAndFinishesEveryPumpOnce) {
    ReaderTeardownGate gate;
    FakeReader reader;
    FakeSink videoSink, audioSink;
    std::promise<void> insideRead, releaseRead;
    std::atomic<int> videoReads{0};
    PumpSource<int> video{[&]() -> std::optional<int> {
                              // The counter is compared before it is incremented, so reads one and
                              // two return at once and the third blocks. That is why exactly two
                              // video samples are expected in the sink.
                              if (videoReads++ == 2) {
                                  insideRead.set_value();
                                  releaseRead.get_future().wait();
                              }
                              return 1;
                          },
                          [] { return true; }};
    // This source never runs dry, so only the cancellation can end the audio pump.
    PumpSource<int> audio{[]() -> std::optional<int> { return 1; }, [] { return true; }};
    std::atomic<bool> cancelled{false};
    PumpHooks hooks{[&] { return cancelled.load(); }, [] { return true; }};

    PumpResult videoResult, audioResult;
    std::jthread videoPump([&] { videoResult = runPump(video, videoSink.sink(), gate, hooks); });
    std::jthread audioPump([&] { audioResult = runPump(audio, audioSink.sink(), gate, hooks); });
    // Teardown may be requested only once the video pump is known to be inside its read. Without
    // this wait the request could find the gate idle and run the teardown at once, and the check
    // for zero cancels would fail.
    insideRead.get_future().wait();
    cancelled = true;
    gate.requestTeardown([&] { ++reader.cancels; });
    EXPECT_EQ(reader.cancels, 0) << "the reader is torn down while a pump is inside a read";
    releaseRead.set_value();
    // The results are plain structs written by the pump threads, so both joins must come before
    // they are read.
    videoPump.join();
    audioPump.join();

    EXPECT_EQ(reader.cancels, 1);
    EXPECT_EQ(videoSink.finishedCount, 1);
    EXPECT_EQ(audioSink.finishedCount, 1);
    EXPECT_EQ(videoResult.end, PumpEnd::cancelled);
    EXPECT_EQ(audioResult.end, PumpEnd::cancelled);
    EXPECT_EQ(videoSink.appended, 2) << "the sample of the read that saw the stop is not appended";
    EXPECT_TRUE(pumpsFailure(std::vector{videoResult, audioResult}));
}

TEST(ProExportPumpTest, AStoppedGateRefusesFinishersAndFinishesTheNewPumpAtOnce) {
    ReaderTeardownGate gate;
    int teardowns = 0;
    gate.requestTeardown([&] { ++teardowns; });
    // The second request is dropped: the gate runs a teardown once, and here at once, as no read
    // is open.
    gate.requestTeardown([&] { ++teardowns; });
    EXPECT_EQ(teardowns, 1);
    EXPECT_FALSE(gate.registerFinisher([] {}));

    FakeReader reader;
    FakeSink sink;
    std::atomic<int> next{0};
    // The first hook returns false throughout, so the cancelled result can come only from the
    // stopped gate. Since the gate takes no finisher any more, runPump has to finish the sink
    // itself, once.
    auto result = runPump(countingSource(5, next, reader), sink.sink(), gate, {[] { return false; }, [] { return true; }});
    EXPECT_EQ(result.end, PumpEnd::cancelled);
    EXPECT_EQ(sink.appended, 0);
    EXPECT_EQ(sink.finishedCount, 1);
}

// The reader leaves "reading" once the video is drained while the audio still
// has samples: that audio pump must not pass for one that reached its end.
TEST(ProExportPumpTest, AReaderThatStopsWhileAudioHasSamplesFailsTheExport) {
    ReaderTeardownGate gate;
    FakeReader reader;
    FakeSink videoSink, audioSink;
    std::atomic<int> videoNext{0};
    std::promise<void> videoDone;
    auto videoDoneFuture = videoDone.get_future().share();
    std::atomic<int> audioReads{0};
    PumpSource<int> audio{[&]() -> std::optional<int> {
                              // The fourth audio read waits until the video pump has returned,
                              // then still delivers a sample. The audio pump thus holds data at a
                              // moment when reading is already false.
                              if (audioReads++ == 3) videoDoneFuture.wait();
                              return 1; // always more audio
                          },
                          [&] { return reader.reading.load(); }};
    PumpHooks hooks{[&] { return !reader.reading; }, [] { return true; }};

    PumpResult videoResult, audioResult;
    std::jthread audioPump([&] { audioResult = runPump(audio, audioSink.sink(), gate, hooks); });
    videoResult = runPump(countingSource(5, videoNext, reader), videoSink.sink(), gate, hooks);
    videoDone.set_value();
    audioPump.join();

    EXPECT_EQ(videoResult.end, PumpEnd::endOfData);
    EXPECT_EQ(videoResult.appended, 5);
    EXPECT_NE(audioResult.end, PumpEnd::endOfData);
    EXPECT_EQ(pumpsFailure(std::vector{videoResult, audioResult}), ProExportError::Code::readerFailed);
}

TEST(ProExportPumpTest, EveryPumpAtTheEndOfItsDataSucceeds) {
    EXPECT_FALSE(pumpsFailure(std::vector{PumpResult{PumpEnd::endOfData, 3}, PumpResult{PumpEnd::endOfData, 0}}));
    // A failed append outranks a stopped reader, even when it comes later in the list. The line
    // above shows that a pump with no samples at all still counts as a success.
    EXPECT_EQ(pumpsFailure(std::vector{PumpResult{PumpEnd::readerStopped, 3}, PumpResult{PumpEnd::appendFailed, 1}}),
              ProExportError::Code::writerFailed);
}

TEST(ProExportPumpTest, AFailedAppendEndsThePump) {
    ReaderTeardownGate gate;
    FakeReader reader;
    std::atomic<int> next{0};
    int appended = 0;
    // The first two appends are accepted and the third is refused, so the result counts 2 although
    // the callback ran three times.
    PumpSink<int> sink{[&](int&&) { return ++appended < 3; }, [] {}};
    auto result = runPump(countingSource(10, next, reader), sink, gate, {[] { return false; }, [] { return true; }});
    EXPECT_EQ(result.end, PumpEnd::appendFailed);
    EXPECT_EQ(result.appended, 2);
}

// The rate times the length gives the frame total the stride is derived from: 25 fps for 40 s is
// 1000 frames, and 50 reports make a stride of 20. Short clips, and a rate of 0, use a stride of
// 1.
struct StrideCase {
    double fps;
    double seconds;
    std::int64_t frames;
    std::int64_t expectedReports;
    std::int64_t expectedStride;
};

TEST(ProExportProgressTest, ReportsAtMostFiftyTimesAndEndsAtOne) {
    for (const StrideCase& c : {StrideCase{40, 1, 40, 40, 1}, StrideCase{25, 40, 1000, 50, 20},
                                StrideCase{30, 0.5, 15, 15, 1}, StrideCase{0, 1, 1, 1, 1}}) {
        std::vector<float> reports;
        ProExportProgress progress(c.fps, c.seconds, [&](float f) { reports.push_back(f); });
        for (std::int64_t i = 1; i <= c.frames; ++i) progress.frameAppended(i);
        EXPECT_EQ(progress.stride(), c.expectedStride) << c.frames;
        // Counted before finished() is called, so a closing report is not part of the expected
        // number.
        EXPECT_EQ(static_cast<std::int64_t>(reports.size()), c.expectedReports) << c.frames;
        progress.finished();
        EXPECT_FLOAT_EQ(reports.back(), 1.0f);
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    }
}

} // namespace
} // namespace tw
