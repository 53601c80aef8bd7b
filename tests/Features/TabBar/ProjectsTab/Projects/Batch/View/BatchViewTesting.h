/*
 * Builds a strip of photos with real stills, and a haptics client that counts impacts instead of
 * playing them. A test calls `make` so that the body runs with that client set as a dependency,
 * then reads `impacts`.
 */
#pragma once

#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchStripState.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "UI/Core/HapticsClient.h"

#include <memory>
#include <vector>

namespace tw::test {

inline SharedImage stillOf(int width, int height) { return std::make_shared<const PixelBuffer>(width, height); }

// A strip of `count` photos with small stills, the item at `current` open.
inline BatchStripState makeStrip(int count, bool syncLook = false, int current = 0) {
    BatchStripState strip;
    strip.syncLook = syncLook;
    strip.itemNoun = "photo";
    strip.groupID = UUID::random();
    for (int i = 0; i < count; ++i) {
        BatchStripClip clip;
        clip.id = UUID::random();
        clip.thumbnail = stillOf(60, 40);
        strip.clips.push_back(clip);
    }
    // `current` must be below `count`, as the index is not checked. An empty strip keeps its
    // default currentID.
    if (count > 0) strip.currentID = strip.clips[static_cast<std::size_t>(current)].id;
    strip.memberCount = count;
    return strip;
}

// Counts the light taps the views play.
struct HapticsCount {
    std::shared_ptr<int> impacts = std::make_shared<int>(0);
    HapticsClient client() const {
        // The closure holds its own shared pointer, so a client that outlives this struct still
        // counts into a live integer.
        auto count = impacts;
        return {[count](ImpactFeedbackStyle) { ++*count; }, [](NotificationFeedbackType) {}};
    }
    template <class Make>
    auto make(Make&& body) const {
        return withDependencies([&](DependencyValues& d) { d.set<HapticsClientKey>(client()); },
                                std::forward<Make>(body));
    }
};

} // namespace tw::test
