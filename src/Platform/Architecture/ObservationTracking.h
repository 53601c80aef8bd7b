#pragma once

// How a view learns what to re-render: run the render inside `track`, which
// records every tracked field it reads, and get told once, after the first
// write to any of them (did-set), with the new value already stored.
//
//   subscription_ = tw::ObservationTracking::track(
//       [&] { render(store.state()); },
//       [this] { scheduleRender(); });   // track again when re-rendering
//
// The subscription ends when it fires, or when it is destroyed or cancelled.

#include "Platform/Architecture/ObservationRegistrar.h"

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

class ObservationSubscription {
public:
    ObservationSubscription() = default;
    // The names of the fields the tracked work read, in first-read order.
    const std::vector<std::string_view>& keyNames() const { return keyNames_; }
    bool fired() const { return state_ && state_->fired; }
    void cancel() { tokens_.clear(); }

private:
    friend class ObservationTracking;
    struct State {
        bool fired = false;
        std::function<void()> onChange;
    };
    std::shared_ptr<State> state_;
    std::vector<ObservationToken> tokens_;
    std::vector<std::string_view> keyNames_;
};

class ObservationTracking {
public:
    template <class Apply>
    [[nodiscard]] static ObservationSubscription track(Apply&& apply, std::function<void()> onChange) {
        Recording recording;
        {
            RecordingScope scope(recording);
            std::forward<Apply>(apply)();
        }
        return subscribe(recording, std::move(onChange));
    }

private:
    friend class ObservationRegistrar;
    using Observers = ObservationToken::Observers;
    struct Access {
        std::weak_ptr<Observers> observers;
        const ObservationKey* key;
    };
    struct Recording {
        std::vector<Access> accesses;
    };
    class RecordingScope {
    public:
        explicit RecordingScope(Recording& recording);
        ~RecordingScope();
        RecordingScope(const RecordingScope&) = delete;
        RecordingScope& operator=(const RecordingScope&) = delete;

    private:
        Recording* previous_;
    };

    static void record(const std::shared_ptr<Observers>& observers, const ObservationKey& key);
    static ObservationSubscription subscribe(const Recording& recording, std::function<void()> onChange);
};

} // namespace tw
