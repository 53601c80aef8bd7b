/*
 * Records which tracked fields a piece of work reads, then turns the record into a subscription
 * that fires once. While a `RecordingScope` lives, each registrar's `access` lands in `record`,
 * which appends to the current recording. Afterwards `subscribe` groups the reads by registrar and
 * registers one did-set observer for each.
 */
#include "Platform/Architecture/ObservationTracking.h"

#include <algorithm>

namespace tw {

namespace {

thread_local void* currentRecording = nullptr;

} // namespace

// Remembering the outer recording lets `track` calls nest: inner reads go only to the inner
// recording, and the outer one resumes afterwards.
ObservationTracking::RecordingScope::RecordingScope(Recording& recording)
    : previous_(static_cast<Recording*>(currentRecording)) {
    currentRecording = &recording;
}

ObservationTracking::RecordingScope::~RecordingScope() { currentRecording = previous_; }

void ObservationTracking::record(const std::shared_ptr<Observers>& observers, const ObservationKey& key) {
    if (auto* recording = static_cast<Recording*>(currentRecording))
        recording->accesses.push_back(Access{observers, &key});
}

ObservationSubscription ObservationTracking::subscribe(const Recording& recording, std::function<void()> onChange) {
    ObservationSubscription subscription;
    subscription.state_ = std::make_shared<ObservationSubscription::State>();
    subscription.state_->onChange = std::move(onChange);

    // One observer per registrar, watching every key read from it.
    std::vector<std::pair<std::shared_ptr<Observers>, std::vector<const ObservationKey*>>> byRegistrar;
    for (const auto& access : recording.accesses) {
        if (std::find(subscription.keyNames_.begin(), subscription.keyNames_.end(), access.key->name()) ==
            subscription.keyNames_.end())
            subscription.keyNames_.push_back(access.key->name());
        auto observers = access.observers.lock();
        // The state that was read has since been destroyed, so no write to it can follow; its
        // field name is still listed.
        if (!observers) continue;
        auto it = std::find_if(byRegistrar.begin(), byRegistrar.end(),
                               [&](const auto& entry) { return entry.first == observers; });
        // Reading a, b, a from one state gives a single entry with the keys a and b.
        if (it == byRegistrar.end()) it = byRegistrar.insert(byRegistrar.end(), {observers, {}});
        if (std::find(it->second.begin(), it->second.end(), access.key) == it->second.end())
            it->second.push_back(access.key);
    }
    // The callback holds the state weakly, so it does nothing once the subscription is destroyed.
    std::weak_ptr<ObservationSubscription::State> weakState = subscription.state_;
    for (auto& [observers, keys] : byRegistrar) {
        subscription.tokens_.push_back(ObservationRegistrar::subscribe(
            observers, std::move(keys), nullptr, [weakState](const ObservationKey&) {
                auto state = weakState.lock();
                if (!state || state->fired) return;
                // Set before the call, so a tracked write made inside `onChange`, or a later one
                // through another registrar, does not fire it again.
                state->fired = true;
                if (state->onChange) state->onChange();
            }));
    }
    return subscription;
}

} // namespace tw
