/*
 * Fills the shared kernel registry from a function-local static, so the first call does the work,
 * concurrent callers wait for it and later calls return at once.
 */
#include "Rendering/Adjustments/AdjustmentKernels.h"

#include "Platform/Image/KernelRegistry.h"

namespace tw {

void registerAdjustmentKernels() {
    static const bool registered = [] {
        auto& registry = KernelRegistry::shared();
        registerWhiteBalanceKernel(registry);
        registerBlacksWhitesKernel(registry);
        registerHighlightKernels(registry);
        registerVignetteKernel(registry);
        registerTVKernel(registry);
        registerHalationKernels(registry);
        return true;
    }();
    (void)registered;
}

} // namespace tw
