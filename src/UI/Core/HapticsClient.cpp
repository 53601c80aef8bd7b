/*
 * Builds the live client from two stateless closures that forward to DesktopHaptics.
 */
#include "UI/Core/HapticsClient.h"

namespace tw {

HapticsClient HapticsClient::live() {
    return {[](ImpactFeedbackStyle style) { DesktopHaptics::impactOccurred(style); },
            [](NotificationFeedbackType type) { DesktopHaptics::notificationOccurred(type); }};
}

} // namespace tw
