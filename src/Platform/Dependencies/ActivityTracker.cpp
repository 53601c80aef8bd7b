#include "Platform/Dependencies/ActivityTracker.h"

#include <algorithm>
#include <vector>

namespace tw {

namespace {

thread_local ActivityTracker* currentTracker = nullptr;

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<ActivityTracker*>& registry() {
    static std::vector<ActivityTracker*> trackers;
    return trackers;
}

} // namespace

ActivityTracker::ActivityTracker() {
    std::lock_guard lock(registryMutex());
    registry().push_back(this);
}

ActivityTracker::~ActivityTracker() {
    std::lock_guard lock(registryMutex());
    std::erase(registry(), this);
}

bool ActivityTracker::waitUntilAllIdle(std::chrono::milliseconds timeout) {
    // Held while waiting so no tracker goes away meanwhile; trackers only lock it to come and go.
    std::lock_guard lock(registryMutex());
    bool idle = true;
    for (ActivityTracker* tracker : registry()) idle = tracker->waitUntilIdle(timeout) && idle;
    return idle;
}

void ActivityTracker::begin() {
    std::lock_guard lock(mutex_);
    ++busy_;
}

void ActivityTracker::end() {
    {
        std::lock_guard lock(mutex_);
        --busy_;
    }
    changed_.notify_all();
}

int ActivityTracker::busy() const {
    std::lock_guard lock(mutex_);
    return busy_;
}

void ActivityTracker::notify() {
    // Taking the lock orders this wake-up after a waiter's check of its condition.
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

ActivityTracker* ActivityTracker::current() { return currentTracker; }

ActivityTracker::Scope::Scope(ActivityTracker* tracker) : previous_(currentTracker) { currentTracker = tracker; }

ActivityTracker::Scope::~Scope() { currentTracker = previous_; }

} // namespace tw
