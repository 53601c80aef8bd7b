#pragma once

#include "Platform/Collections/BoundedHandOff.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace tw::media_detail {

// Work on a stream of items spread over a few threads ("lanes"), its results
// handed out in the order the items went in. Item i goes to lane i mod n, and
// its result is taken from that lane's turn, so no result waits in a reorder
// buffer: each lane holds at most one item waiting, one being worked on and
// one result. One thread puts, one thread takes. The work gets its lane's
// index, so it can keep per-lane state (a scaler context) without locks.
template <class In, class Out>
class OrderedLanes {
public:
    using Work = std::function<Out(In&&, std::size_t lane)>;

    OrderedLanes(std::size_t lanes, Work work) : work_(std::move(work)) {
        for (std::size_t i = 0; i < std::max<std::size_t>(lanes, 1); ++i) lanes_.push_back(std::make_unique<Lane>());
        for (std::size_t i = 0; i < lanes_.size(); ++i) lanes_[i]->thread = std::jthread([this, i] { serve(i); });
    }
    ~OrderedLanes() {
        abort();
        for (auto& lane : lanes_) lane->thread.join();
    }
    OrderedLanes(const OrderedLanes&) = delete;
    OrderedLanes& operator=(const OrderedLanes&) = delete;

    std::size_t laneCount() const { return lanes_.size(); }

    // Waits while the next lane is full; false once aborted.
    bool put(In item) { return lanes_[putCount_++ % lanes_.size()]->input.put(std::move(item)); }

    // The next result in order; none once aborted.
    std::optional<Out> take() { return lanes_[takeCount_++ % lanes_.size()]->output.take(); }

    // Ends every lane at once, dropping what they hold, and wakes both sides.
    void abort() {
        for (auto& lane : lanes_) {
            lane->input.abort();
            lane->output.abort();
        }
    }

private:
    struct Lane {
        BoundedHandOff<In> input{1};
        BoundedHandOff<Out> output{1};
        std::jthread thread;
    };

    void serve(std::size_t index) {
        Lane& lane = *lanes_[index];
        while (auto item = lane.input.take())
            if (!lane.output.put(work_(std::move(*item), index))) return;
    }

    Work work_;
    std::vector<std::unique_ptr<Lane>> lanes_;
    std::size_t putCount_ = 0;
    std::size_t takeCount_ = 0;
};

} // namespace tw::media_detail
