#pragma once

namespace tw {

// The feedback kinds features ask for, as the phone's generators name them.
enum class ImpactFeedbackStyle { light, medium, heavy, soft, rigid };
enum class NotificationFeedbackType { success, warning, error };

// Desktops have no tactile actuator to drive: feedback is accepted and dropped.
struct DesktopHaptics {
    static constexpr bool isAvailable() { return false; }
    static void impactOccurred(ImpactFeedbackStyle) {}
    static void notificationOccurred(NotificationFeedbackType) {}
};

} // namespace tw
