#pragma once

#include "Platform/Desktop/Haptics.h"

#include <functional>
#include <string_view>

namespace tw {

// What features and views ask for tactile feedback through. A record of two
// closures: copies share them, and a test that needs to see the feedback
// overrides `hapticsClient` with closures that record it.
struct HapticsClient {
    std::function<void(ImpactFeedbackStyle)> generateFeedback;
    std::function<void(NotificationFeedbackType)> generateNotificationFeedback;

    // The desktop's: accepted and dropped, since there is no actuator.
    static HapticsClient live();
};

// The `hapticsClient` dependency. Tests and previews get the live client too:
// it has no effect to stub out.
struct HapticsClientKey {
    using Value = HapticsClient;
    static constexpr std::string_view name = "hapticsClient";
    static Value liveValue() { return HapticsClient::live(); }
    static Value testValue() { return HapticsClient::live(); }
    static Value previewValue() { return HapticsClient::live(); }
};

} // namespace tw
