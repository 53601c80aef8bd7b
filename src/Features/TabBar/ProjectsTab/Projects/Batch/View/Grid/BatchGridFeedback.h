#pragma once

#include "Platform/Desktop/Haptics.h"

#include <functional>

namespace tw {

// The grid's tactile feedback: a tick when the selection changes, a light tap
// when a command goes out. Tests replace them to see what was played.
struct BatchGridFeedback {
    std::function<void()> selectionChanged;
    std::function<void(ImpactFeedbackStyle)> impactOccurred;

    static BatchGridFeedback live();
};

} // namespace tw
