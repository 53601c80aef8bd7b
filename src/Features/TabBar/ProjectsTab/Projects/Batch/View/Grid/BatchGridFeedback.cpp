#include "Features/TabBar/ProjectsTab/Projects/Batch/View/Grid/BatchGridFeedback.h"

#include "UI/Core/HapticsClient.h"

namespace tw {

BatchGridFeedback BatchGridFeedback::live() {
    // The desktop has no selection tick to give; impacts go where every
    // screen's do, so they light up wherever haptics ever become available.
    const HapticsClient haptics = HapticsClient::live();
    return {[] {}, [haptics](ImpactFeedbackStyle style) {
                if (haptics.generateFeedback) haptics.generateFeedback(style);
            }};
}

} // namespace tw
