#pragma once

#include "Video/ProExportError.h"
#include "Video/ReaderTeardownGate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace tw {

// How a pump stopped. Only `endOfData` means the track was copied whole: a
// reader that stops reading while an output still has samples must not pass
// for a finished export.
enum class PumpEnd { endOfData, cancelled, readerStopped, appendFailed };

struct PumpResult {
    PumpEnd end = PumpEnd::cancelled;
    std::int64_t appended = 0;
};

// Why a set of pumps does not make a complete movie: a failed append is the
// writer's failure; any other early end means a track was cut short. None
// when every pump copied its track to the end.
inline std::optional<ProExportError::Code> pumpsFailure(std::span<const PumpResult> pumps) {
    std::optional<ProExportError::Code> failure;
    for (const PumpResult& pump : pumps) {
        if (pump.end == PumpEnd::appendFailed) return ProExportError::Code::writerFailed;
        if (pump.end != PumpEnd::endOfData) failure = ProExportError::Code::readerFailed;
    }
    return failure;
}

template <class Sample>
struct PumpSource {
    std::function<std::optional<Sample>()> copyNext;
    // Asked when copyNext gave nothing: whether the output was drained, rather
    // than its reader failing or being cancelled.
    std::function<bool()> reachedEnd;
};

template <class Sample>
struct PumpSink {
    std::function<bool(Sample&&)> append;
    std::function<void()> markAsFinished;
};

struct PumpHooks {
    std::function<bool()> isCancelled;
    std::function<bool()> canMarkFinished;
};

template <class Sample>
struct PumpOptions {
    std::string label;
    std::function<Sample(Sample&&)> transform;
    // The running count of appended samples.
    std::function<void(std::int64_t)> onFrame;
};

namespace detail {

// A pump's end, shared with the finisher the gate may call from another thread;
// the first end recorded wins, and the input is marked finished at most once.
template <class Sample>
struct PumpState {
    PumpSink<Sample> sink;
    PumpHooks hooks;
    std::mutex lock;
    std::mutex sinkLock; // an append and markAsFinished never overlap
    bool finished = false;
    PumpEnd end = PumpEnd::cancelled;

    bool isFinished() {
        std::lock_guard guard(lock);
        return finished;
    }

    void finish(PumpEnd how) {
        {
            std::lock_guard guard(lock);
            if (finished) return;
            finished = true;
            end = how;
        }
        if (hooks.canMarkFinished && hooks.canMarkFinished()) {
            std::lock_guard guard(sinkLock);
            sink.markAsFinished();
        }
    }
};

} // namespace detail

// Copies samples from one reader output into one writer input on the calling
// thread until the output ends, the export is cancelled or an append fails.
// Reads happen inside the gate, so a teardown waits for them.
template <class Sample>
PumpResult runPump(PumpSource<Sample> source, PumpSink<Sample> sink, ReaderTeardownGate& gate, PumpHooks hooks,
                   PumpOptions<Sample> options = {}) {
    auto state = std::make_shared<detail::PumpState<Sample>>();
    state->sink = std::move(sink);
    state->hooks = std::move(hooks);
    PumpResult result;
    auto stopWith = [&](PumpEnd how) {
        state->finish(how);
        std::lock_guard guard(state->lock);
        result.end = state->end;
        return result;
    };
    if (!gate.registerFinisher([state] { state->finish(PumpEnd::cancelled); })) return stopWith(PumpEnd::cancelled);

    while (true) {
        if (state->isFinished()) return stopWith(PumpEnd::cancelled);
        if (state->hooks.isCancelled && state->hooks.isCancelled()) return stopWith(PumpEnd::cancelled);
        if (!gate.beginRead()) return stopWith(PumpEnd::cancelled);
        std::optional<Sample> sample = source.copyNext();
        if (gate.endRead()) return stopWith(PumpEnd::cancelled);
        if (!sample) return stopWith(source.reachedEnd() ? PumpEnd::endOfData : PumpEnd::readerStopped);
        bool appended = false;
        {
            std::lock_guard guard(state->sinkLock);
            if (state->isFinished()) return stopWith(PumpEnd::cancelled);
            appended = state->sink.append(options.transform ? options.transform(std::move(*sample)) : std::move(*sample));
        }
        if (!appended) return stopWith(PumpEnd::appendFailed);
        ++result.appended;
        if (options.onFrame) options.onFrame(result.appended);
    }
}

} // namespace tw
